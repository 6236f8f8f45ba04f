// Lets the browser keep the whole site for use offline (service-worker.js, web/offline_worker.js) once
// a page has loaded from a server: after the page's own loads, so that they go first. A page opened from
// disk has no worker and needs none; a browser without workers (or an insecure address) just goes on.
'use strict';
if ((location.protocol === 'https:' || location.protocol === 'http:') && 'serviceWorker' in navigator) {
  addEventListener('load', function() {
    navigator.serviceWorker.register('service-worker.js', {scope: './'}).catch(function(error) {
      console.warn('The site is not kept for use offline: ' + error.message);
    });
  });
}
