// SPDX-License-Identifier: Apache-2.0
// The scenario player (a shipped scenario or one's own .scn file; play,
// pause, step, stop) and the recorder. What they show comes from the
// stream's `scenario` and `record` events; the buttons only ask.

import { post } from './api.js';

const $ = (id) => document.getElementById(id);

/** The player's state in words ({state, name, line, lines}). */
export function scenarioWords(s) {
  if (!s || s.state === 'none') return 'no scenario loaded';
  const where = s.lines ? `, ${s.line} of ${s.lines} lines run` : '';
  return `${s.name || 'own scenario'}: ${s.state}${where}`;
}

/** The recorder's state in words ({recording, steps}). */
export function recordWords(r) {
  const steps = `${r.steps} step${r.steps === 1 ? '' : 's'}`;
  return r.recording ? `recording: ${steps}` : `not recording (${steps} recorded)`;
}

export function setupPlayer(shipped) {
  const select = $('scenario-name');
  select.replaceChildren(...shipped.map((name) => new Option(name, name)));
  const answer = $('scenario-answer');
  // The answer to the last button, said with what it answers.
  const ask = async (what, path, body) => {
    const a = await post(path, body);
    const said = a.ok ? (a.lines !== undefined ? `loaded, ${a.lines} lines` : 'ok') : a.answer;
    answer.textContent = `${what}: ${said}`;
    answer.classList.toggle('refused', !a.ok);
  };
  $('scenario-load').addEventListener('click', () => ask(select.value, 'api/scenario/load', { name: select.value }));
  $('scenario-file').addEventListener('change', async (e) => {
    const [file] = e.target.files;
    if (file) await ask(file.name, 'api/scenario/load', { text: await file.text() });
    e.target.value = '';
  });
  for (const verb of ['play', 'pause', 'step', 'stop']) {
    $(`scenario-${verb}`).addEventListener('click', () => ask(verb, `api/scenario/${verb}`));
  }
  $('record-start').addEventListener('click', () => post('api/record/start'));
  $('record-stop').addEventListener('click', () => post('api/record/stop'));
}

export function showScenario(s) {
  $('scenario-state').textContent = scenarioWords(s);
  $('scenario-state').dataset.state = s.state;
  const none = s.state === 'none';
  for (const verb of ['play', 'pause', 'step', 'stop']) $(`scenario-${verb}`).disabled = none;
}

export function showRecord(r) {
  $('record-state').textContent = recordWords(r);
  $('record-start').disabled = r.recording;
  $('record-stop').disabled = !r.recording;
}
