// The main window's picture as SVG for the page (an emscripten --js-library beside web_library.js):
// Module.modlab.requestPicture() asks the program for it and gives a promise of the document, which the
// program writes once it has drawn what it has taken so far (web_backend.cpp), with the display lists
// its windows keep; an empty text when it has no window to show.

mergeInto(LibraryManager.library, {
  $webPicture__deps: ['$webHost'],
  $webPicture: {
    waiting: [],           // the requests' resolve functions, oldest first

    requestPicture: function() {
      return new Promise(function(resolve) {
        webPicture.waiting.push(resolve);
        webHost.push(webHost.PICTURE_WANTED, {});
      });
    },
  },

  // One answer serves every request made before it: they all asked for the picture as it is now.
  web_js_show_picture__deps: ['$webPicture'],
  web_js_show_picture: function(svg, length) {
    var text = new TextDecoder('utf-8').decode(HEAPU8.subarray(svg, svg + length));
    webPicture.waiting.splice(0).forEach(function(resolve) { resolve(text); });
  },
});
