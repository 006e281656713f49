// Writes tests/study/fsrs-histories.tsv: review histories scheduled by the npm package ts-fsrs
// (version 5), the reference the C++ scheduler is tested against. Run once by hand; the test
// suite reads the committed file and never needs Node:
//
//     cd tools/fsrs-fixture && npm install --no-save ts-fsrs@5 && node make-fixture.mjs > ../../tests/study/fsrs-histories.tsv
//
// ts-fsrs in long-term mode differs from our scheduler in three places, which the histories
// avoid so that every line is a value both must reach:
//  - a review on the day of the last one (t = 0) takes the recall or forget formula there, not
//    the same-day one: every review here is at least one day after the last;
//  - Again caps the forget stability at S there, at S / e^(w17 w18) here: an Again whose forget
//    stability lies between the two is drawn as Good instead;
//  - intervals are pushed apart by grade there (Hard at least Again + 1 ...): the interval
//    written is I(S) of the new stability (ts-fsrs's next_interval), which is ours.
// Every review is at 10:00 UTC, so whole days between reviews are the same counted by the
// clock (ours) or by the calendar (ts-fsrs).

import { fsrs, generatorParameters, createEmptyCard, Rating, State } from "ts-fsrs";

const params = generatorParameters({ enable_fuzz: false, enable_short_term: false, request_retention: 0.9 });
const f = fsrs(params);
const w = params.w;
const DAY = 86400 * 1000;
const START = Date.UTC(2026, 11, 14, 10, 0, 0);

// mulberry32: a small seeded generator, so that the file is the same on every run.
let seed = 20261214;
function random() {
  seed |= 0; seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (weights) => {
  const total = weights.reduce((a, b) => a + b, 0);
  let x = random() * total;
  for (let i = 0; i < weights.length; ++i) { x -= weights[i]; if (x < 0) return i; }
  return weights.length - 1;
};

function forgetCapDiffers(card, days) {
  const r = f.forgetting_curve(days, card.stability);
  const forget = f.next_forget_stability(card.difficulty, card.stability, r);
  return forget > card.stability / Math.exp(w[17] * w[18]);
}

console.log("# history\tseconds since 2026-12-14T10:00:00Z\tgrade\tstability\tdifficulty\tinterval\treviews\tlapses");
const HISTORIES = 300;
for (let h = 1; h <= HISTORIES; ++h) {
  let card = createEmptyCard(new Date(START));
  let day = Math.floor(random() * 30);
  let interval = 0;
  const reviews = 2 + Math.floor(random() * 11);
  for (let i = 0; i < reviews; ++i) {
    if (i > 0) {
      // Early (at least a day), on time, or late by up to three times the interval.
      const timing = pick([2, 5, 3]);
      const gap = timing === 0 ? 1 + Math.floor(random() * Math.max(1, interval - 1))
                : timing === 1 ? interval
                : interval + 1 + Math.floor(random() * 3 * interval);
      day += Math.max(1, gap);
    }
    let grade = 1 + pick([2, 1, 6, 1.5]);
    if (grade === Rating.Again && card.state !== State.New &&
        forgetCapDiffers(card, Math.round((day * DAY + START - card.last_review.getTime()) / DAY)))
      grade = Rating.Good;
    const now = new Date(START + day * DAY);
    card = f.next(card, now, grade).card;
    if (card.stability > 30000) break;  // past what whole-day intervals can hold
    interval = f.next_interval(card.stability, 0);
    console.log([h, day * 86400, grade, card.stability.toFixed(6), card.difficulty.toFixed(6),
                 interval, card.reps, card.lapses].join("\t"));
  }
}
