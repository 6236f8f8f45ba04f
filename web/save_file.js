// Saves a file the page made (a Blob) under a name, as the browser saves any download: through a link to
// the blob's address, clicked. The page's policy lets nothing fetch a blob, and a download is no fetch.
// Written into each program page (web/CMakeLists.txt).
var modlabSaveFile = (function() {
  'use strict';

  function save(blob, name) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has the file once the click is handled; the address may go well after.
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  }

  return {save: save};
})();
