// The faces the text directory reads (platform/gdi/text/embedded_directory.cpp). The six pages share
// them, so they are files of the site beside the modules rather than inside each: a visitor's browser
// fetches them once. The page hands over Module.faces, a promise of {file name: bytes}; they are copied
// into the program's memory, where FreeType reads them, before main() runs, which waits for them.
mergeInto(LibraryManager.library, {
  $webFaces__deps: ['malloc'],
  $webFaces__postset: 'addOnPreRun(webFaces.install);',
  $webFaces: {
    copies: {},  // file name: [address, size] of its bytes in the program's memory, for the program's life
    install: function() {
      addRunDependency('webFaces');
      Module['faces'].then(function(files) {
        for (var name in files) {
          var address = _malloc(files[name].length);
          HEAPU8.set(files[name], address);
          webFaces.copies[name] = [address, files[name].length];
        }
        removeRunDependency('webFaces');
      }, function(error) {
        abort('the faces could not be loaded: ' + error.message);
      });
    },
  },
  web_js_face_bytes__deps: ['$webFaces'],
  web_js_face_bytes: function(name, size) {
    var copy = webFaces.copies[UTF8ToString(name)];
    if (!copy) return 0;
    HEAPU32[size >> 2] = copy[1];
    return copy[0];
  },
});
