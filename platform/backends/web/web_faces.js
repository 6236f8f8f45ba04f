// The faces the text directory reads at /fonts (platform/gdi/text/embedded_directory.cpp). The six pages
// share them, so they are files of the site beside the modules rather than inside each: a visitor's
// browser fetches them once. The page hands over Module.faces, a promise of {file name: bytes}; they are
// written into the file system before main() runs, which waits for them.
mergeInto(LibraryManager.library, {
  $webFaces__deps: ['$FS'],
  $webFaces__postset: 'addOnPreRun(webFaces.install);',
  $webFaces: {
    install: function() {
      addRunDependency('webFaces');
      Module['faces'].then(function(files) {
        FS.mkdir('/fonts');
        for (var name in files) FS.writeFile('/fonts/' + name, files[name]);
        removeRunDependency('webFaces');
      }, function(error) {
        abort('the faces could not be loaded: ' + error.message);
      });
    },
  },
});
