// Runs the official glTF validator (npm package gltf-validator) over one file and prints
// its issue summary; exits 1 when it finds errors.
const fs = require('fs');
const validator = require('gltf-validator');
const bytes = new Uint8Array(fs.readFileSync(process.argv[2]));
validator.validateBytes(bytes).then((report) => {
  const i = report.issues;
  console.log(JSON.stringify({numErrors: i.numErrors, numWarnings: i.numWarnings,
                              messages: i.messages.slice(0, 20)}));
  process.exit(i.numErrors ? 1 : 0);
}, (e) => { console.error(e); process.exit(2); });
