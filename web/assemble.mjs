// Puts the page, the manifest and the service worker next to the built game in the site folder,
// stamping the worker with the list of files to keep offline and a version that changes with them.
//   node assemble.mjs WEB_DIR SITE_DIR VERSION
import { createHash } from 'node:crypto';
import { copyFileSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [webDir, siteDir, version] = process.argv.slice(2);
if (!webDir || !siteDir) {
  console.error('usage: node assemble.mjs WEB_DIR SITE_DIR VERSION');
  process.exit(2);
}
for (const f of ['index.html', 'manifest.webmanifest']) copyFileSync(join(webDir, f), join(siteDir, f));

const files = readdirSync(siteDir)
  .filter((f) => !f.startsWith('.') && f !== 'sw.js' && statSync(join(siteDir, f)).isFile())
  .sort();
const hash = createHash('sha256');
for (const f of files) hash.update(f).update(readFileSync(join(siteDir, f)));
const stamp = `${version}-${hash.digest('hex').slice(0, 12)}`;
const worker = readFileSync(join(webDir, 'sw.js'), 'utf8')
  .replace('@SITE_VERSION@', stamp)
  .replace('@SITE_FILES@', JSON.stringify(['./', ...files]));
writeFileSync(join(siteDir, 'sw.js'), worker);
console.log(`site: ${files.length + 1} files, version ${stamp}`);
