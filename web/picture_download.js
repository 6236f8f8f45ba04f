// "Download picture (SVG)" and "Download picture (PNG)" on a program page: the picture as it stands now,
// with an open dialog over it, as the files modulation-lab-capture writes for the same state. The SVG is
// written by the program from what its windows show (requestSvg, which gives a promise of it); the PNG
// holds the canvas's pixels at the program's own size (picture, which gives the canvas), not the size the
// page shows them at. Both are named after the program (page_text.js). Written into each program page
// (web/CMakeLists.txt).
var modlabPictureDownload = (function() {
  'use strict';

  // `buttons`: {svg, png}. Before the program runs, requestSvg and picture give nothing, and nothing is
  // saved.
  function wire(buttons, programName, pageText, requestSvg, picture) {
    buttons.svg.addEventListener('click', function() {
      Promise.resolve(requestSvg()).then(function(svg) {
        if (!svg) return;
        modlabSaveFile.save(new Blob([svg], {type: 'image/svg+xml'}),
                            pageText.text('pictureSvgFile', {program: programName}));
      });
    });
    buttons.png.addEventListener('click', function() {
      var canvas = picture();
      if (!canvas) return;
      // A canvas the browser cannot encode (it lost its memory) gives no blob, and nothing is saved.
      canvas.toBlob(function(blob) {
        if (blob) modlabSaveFile.save(blob, pageText.text('picturePngFile', {program: programName}));
      }, 'image/png');
    });
  }

  return {wire: wire};
})();
