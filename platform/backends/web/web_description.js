// The web backend's hand-over of the main window's description (an emscripten --js-library beside
// web_library.js): what the picture means, as the JSON and the CSV that description_hand_over.cpp writes,
// given to the page's panel (Module.descriptionPanel, whose show(description, csv) lays it out) as it
// comes. The page may have no panel (an index, a test page); then nothing is done.

mergeInto(LibraryManager.library, {
  web_js_set_description: function(id, json, jsonLength, csv, csvLength) {
    var panel = Module['descriptionPanel'];
    if (!panel) return;
    var decoder = new TextDecoder('utf-8');
    panel.show(JSON.parse(decoder.decode(HEAPU8.subarray(json, json + jsonLength))),
               decoder.decode(HEAPU8.subarray(csv, csv + csvLength)));
  },
});
