// The program's catalogue in the page's language: the page hands over Module.programCatalogue ({tag,
// bytes}: a BCP 47 tag and the bytes of its compiled .mo file; none for English), which is copied into
// the program's memory and made the catalogue in use (modlab_use_catalogue, shell/catalogue_handed_over.cpp)
// once the runtime has started, so that the catalogue's objects are constructed, and before main() runs.
mergeInto(LibraryManager.library, {
  $webCatalogue__deps: ['malloc', 'free', '$stringToNewUTF8'],
  $webCatalogue__postset: 'addOnPreMain(webCatalogue.install);',
  $webCatalogue: {
    install: function() {
      var catalogue = Module['programCatalogue'];
      if (!catalogue) return;
      var tag = stringToNewUTF8(catalogue.tag);
      var bytes = _malloc(catalogue.bytes.length);
      HEAPU8.set(catalogue.bytes, bytes);
      if (!_modlab_use_catalogue(tag, bytes, catalogue.bytes.length)) {
        console.warn('The program stays in English: its catalogue for ' + catalogue.tag + ' is not one');
      }
      _free(bytes);
      _free(tag);
    },
  },
});
