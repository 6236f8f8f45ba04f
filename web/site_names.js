// Writes a built page with the names of the site's hashed copies (web/hashed_copies.js): each
// {{name}} in it, a file's name as the templates give it, becomes the name of that file's copy. A name
// the map does not hold stops the build, so that no page names a file the site lacks. Run by
// web/CMakeLists.txt on each page before web/page_policy.js, which hashes the inline scripts as they
// then are.
//   node web/site_names.js <names.json> <page.html> <output.html>
'use strict';
const fs = require('node:fs');

function withSiteNames(page, names) {
  return page.replace(/\{\{([\w./-]+\.\w+)\}\}/g, (marker, name) => {
    if (!Object.hasOwn(names, name)) throw new Error(`site_names: no hashed copy of ${name}`);
    return names[name];
  });
}

if (require.main === module) {
  const [namesFile, input, output] = process.argv.slice(2);
  if (!namesFile || !input || !output) {
    console.error('usage: node web/site_names.js <names.json> <page.html> <output.html>');
    process.exit(2);
  }
  try {
    const names = JSON.parse(fs.readFileSync(namesFile, 'utf8'));
    fs.writeFileSync(output, withSiteNames(fs.readFileSync(input, 'utf8'), names));
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}

module.exports = {withSiteNames};
