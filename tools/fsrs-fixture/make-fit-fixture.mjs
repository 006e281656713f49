// Writes tests/study/fit-learners.json: what the reference optimizer (fsrs-rs through
// @open-spaced-repetition/binding) makes of the simulated learners of tools/fit-learners, whose
// reviews the C++ tool writes from a seed, so that only the reference's results are committed.
// Run by hand after building (the suite reads the committed file and never needs Node):
//
//     cd tools/fsrs-fixture && npm install --no-save @open-spaced-repetition/binding@0.5.0
//     node make-fit-fixture.mjs ../../build/test/tools/fit-learners/lexivo-fit-learners > ../../tests/study/fit-learners.json
//
// Per learner: the reference's items (their count, their reviews and a hash of their grades and
// days, as tests/study/FsrsFitTest.cpp hashes Lexivo's), its evaluation of the defaults and of
// the learner's true parameters, and its own fit with that fit's evaluation and time.

import { execFileSync } from "node:child_process";
import { computeParameters, convertCsvToFsrsItems, FSRSBinding } from "@open-spaced-repetition/binding";

const DEFAULTS = [0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722, 0.1666, 0.796,
                  1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542];
const tool = process.argv[2];
if (!tool) { console.error("usage: node make-fit-fixture.mjs PATH-TO-lexivo-fit-learners [NAME...]"); process.exit(2); }
const names = process.argv.length > 3 ? process.argv.slice(3)
  : execFileSync(tool, ["--list"], { encoding: "utf8" }).split("\n").filter(Boolean);

// The sum of every item's FNV-1a over its (grade, days) pairs, whatever the items' order.
function itemsHash(items) {
  let sum = 0;
  for (const item of items) {
    let h = 0x811c9dc5;
    const mix = (byte) => { h ^= byte & 0xff; h = Math.imul(h, 0x01000193) >>> 0; };
    for (const review of item.reviews) { mix(review.rating); for (let k = 0; k < 4; ++k) mix(review.deltaT >>> (8 * k)); }
    sum = (sum + h) >>> 0;
  }
  return sum;
}

const evaluation = (w, items) => { const e = new FSRSBinding(w).evaluate(items); return { logLoss: e.logLoss, rmseBins: e.rmseBins }; };

const learners = [];
for (const name of names) {
  const csv = execFileSync(tool, [name], { maxBuffer: 1 << 28 });
  const reviews = csv.toString().split("\n").length - 2;
  // The simulation's days start at 04:00 UTC.
  const items = convertCsvToFsrsItems(csv, 4, "UTC", () => 0);
  const started = process.hrtime.bigint();
  const fitted = await computeParameters(items, { enableShortTerm: true });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  learners.push({
    name, reviews, items: items.length,
    itemReviews: items.reduce((n, item) => n + item.reviews.length, 0),
    itemsHash: itemsHash(items),
    defaults: evaluation(DEFAULTS, items),
    fitted: { parameters: fitted, ...evaluation(fitted, items), seconds },
  });
  console.error(`${name}: ${reviews} reviews, ${items.length} items, fitted in ${seconds.toFixed(2)} s`);
}
console.log(JSON.stringify({ reference: "@open-spaced-repetition/binding 0.5.0", learners }, null, 1));
