// SPDX-License-Identifier: Apache-2.0
// The panel: what is kept (api/steps, api/scenarios, api/events, api/history)
// is read once, everything after that comes from the live stream
// (api/stream); the page never polls.

import { getJSON, post } from './api.js';
import { Charts } from './charts.js';
import { addEvent, loadEvents } from './events.js';
import { setupPlayer, showRecord, showScenario } from './player.js';
import { renderState } from './state.js';
import { renderSteps } from './steps.js';

const $ = (id) => document.getElementById(id);

// A kept list and the stream's items of the same kind, each shown once and in
// order: the stream's items that come while the list loads wait for it, and
// those the list holds already are dropped.
function feed(path, member, key, showAll, showOne) {
  let held = null; // the stream's items while the list loads
  let seen = new Set();
  return {
    async load() {
      held = [];
      try {
        const list = (await getJSON(path))[member];
        seen = new Set(list.map(key));
        showAll(list);
      } finally {
        const waiting = held;
        held = null;
        for (const x of waiting) this.live(x);
      }
    },
    live(x) {
      if (held) held.push(x);
      else if (!seen.has(key(x))) showOne(x);
    },
  };
}

// The answer to the last step sent, and the lines it printed.
async function runStep(line, error) {
  const out = $('step-answer');
  if (line === null) {
    out.textContent = error;
    out.className = 'refused';
    return;
  }
  const a = await post('api/step', line);
  out.textContent = [`> ${line}`, ...(a.lines || []), a.answer].join('\n');
  out.className = a.ok ? '' : 'refused';
}

function filterSteps() {
  const words = $('step-filter').value.trim().toLowerCase();
  for (const form of $('step-list').querySelectorAll('form.step')) {
    form.parentElement.hidden = words !== '' && !form.dataset.step.toLowerCase().includes(words);
  }
}

async function start() {
  const charts = new Charts($('chart-list'));
  const events = feed('api/events', 'events', (e) => `${e.time} ${e.words}`,
    (list) => loadEvents($('event-list'), list), (e) => addEvent($('event-list'), e));
  const samples = feed('api/history', 'samples', (s) => s.t,
    (list) => charts.load(list), (s) => charts.add(s));
  showScenario({ state: 'none' });
  showRecord({ recording: false, steps: 0 });

  const link = $('link');
  const stream = new EventSource('api/stream');
  let lost = false;
  stream.addEventListener('open', () => {
    link.textContent = 'live';
    link.dataset.link = 'live';
    // After a break the kept lists are read again for what the break missed
    // (and at the next opening again, if that fails).
    if (lost) Promise.all([events.load(), samples.load()]).catch(() => { lost = true; });
    lost = false;
  });
  stream.addEventListener('error', () => {
    // The browser tries again by itself, unless the server refused the stream
    // (a simulator that ended and started again has another token).
    link.textContent = stream.readyState === EventSource.CLOSED
      ? 'connection lost: open the address the simulator prints'
      : 'connection lost, reconnecting…';
    link.dataset.link = 'lost';
    lost = true;
  });
  const on = (name, show) => stream.addEventListener(name, (e) => show(JSON.parse(e.data)));
  on('state', (s) => renderState($('group-list'), s));
  on('event', (e) => events.live(e));
  on('sample', (s) => samples.live(s));
  on('scenario', showScenario);
  on('record', showRecord);

  const [steps, scenarios] = await Promise.all([getJSON('api/steps'), getJSON('api/scenarios')]);
  renderSteps($('step-list'), steps.steps, runStep);
  $('step-filter').addEventListener('input', filterSteps);
  setupPlayer(scenarios.shipped);
  await Promise.all([events.load(), samples.load(), charts.start()]);
}

start().catch((err) => {
  $('link').textContent = `the panel could not start: ${err.message}`;
  $('link').dataset.link = 'lost';
});
