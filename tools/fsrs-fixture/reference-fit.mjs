// The reference optimizer's own fit of a history (the CSV bench/fit_bench --csv writes), for
// bench/fit_bench.sh: items built, parameters fitted and evaluated, with the median time of the
// fits and the process's peak resident memory.
//
//     node reference-fit.mjs HISTORY.csv [RUNS]

import { readFileSync } from "node:fs";
import { computeParameters, convertCsvToFsrsItems, FSRSBinding } from "@open-spaced-repetition/binding";

const [file, runsText] = process.argv.slice(2);
const runs = Math.max(1, Number(runsText ?? 3));
const csv = readFileSync(file);
const times = [];
let items, fitted;
for (let i = 0; i < runs; ++i) {
  const started = process.hrtime.bigint();
  items = convertCsvToFsrsItems(csv, 4, "UTC", () => 0);
  fitted = await computeParameters(items, { enableShortTerm: true });
  times.push(Number(process.hrtime.bigint() - started) / 1e9);
}
times.sort((a, b) => a - b);
const score = new FSRSBinding(fitted).evaluate(items);
console.log(`reference    median ${times[Math.floor(runs / 2)].toFixed(3)} s of ${runs}, ${items.length} items, ` +
            `log loss ${score.logLoss.toFixed(5)}, RMSE ${score.rmseBins.toFixed(4)}, ` +
            `peak memory ${(process.resourceUsage().maxRSS / 1024).toFixed(1)} MB`);
