// SPDX-License-Identifier: Apache-2.0
// The panel in a real browser: a kiv-sim with --panel on a free port, its
// page in headless chromium. The tests run in order on one simulator and one
// page, as a user would use them; each compares what the page shows with
// what the model (api/state) says. Run by tests/demo/panel/run.sh browser.
// The functions handed to page.waitForFunction and evaluate run in the page:
/* global document */
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const top = process.env.KVD_SOURCE_DIR;
const build = process.env.KVD_BUILD_DIR;
const { chromium } = createRequire(path.join(top, 'demo/panel/package.json'))('playwright-core');
// Where the screenshot goes (docs/panel.png is one taken so).
const shot = process.env.KVD_PANEL_SCREENSHOT || path.join(build, 'demo/panel/panel.png');

let sim, tmp, url, browser, page;
const requests = [];

// The panel's address from kiv-sim's one line on standard error.
function panelUrl(child) {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`no panel address in 10 s: ${text}`)), 10000);
    child.stderr.on('data', (d) => {
      text += d;
      const m = /^kiv-sim: panel at (http:\/\/127\.0\.0\.1:\d+\/[0-9a-f]{64}\/)$/m.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`kiv-sim ended (${code}): ${text}`));
    });
  });
}

async function model() {
  const answer = await fetch(`${url}api/state`);
  assert.equal(answer.status, 200);
  return (await answer.json()).groups;
}
const reading = (groups, name) => groups.flatMap((g) => g.readings).find((r) => r.name === name)?.value;
const shown = (name) => page.locator(`dd[data-reading="${name}"]`).first();

// Waits until the page shows VALUE for a reading and the model holds it, both
// within `ms` of `since`.
async function showsWithin(name, value, since, ms) {
  await page.waitForFunction(([n, v]) => document.querySelector(`dd[data-reading="${n}"]`)?.textContent === v,
    [name, value], { timeout: Math.max(since + ms - Date.now(), 1) });
  assert.equal(reading(await model(), name), value, `the model's ${name}`);
  assert.ok(Date.now() - since <= ms, `${name} ${value} took ${Date.now() - since} ms`);
}

// Stops kiv-sim (once) and waits for its end.
async function stop() {
  if (!sim || sim.exitCode !== null || sim.signalCode !== null) return;
  const ended = new Promise((resolve) => sim.on('exit', resolve));
  sim.kill('SIGTERM');
  await ended;
}

before(async () => {
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'kiv-panel-'));
  // A quiet device (a scenario of one note), with a user interface that
  // registers with the library, so that its events are raised and logged.
  fs.writeFileSync(path.join(tmp, 'quiet.scn'), 'note "the panel\'s browser tests"\n');
  sim = spawn(path.join(build, 'demo/kiv-sim'),
    ['--panel=0', '--profile', path.join(top, 'demo/profiles/default.profile'),
      '--scenario', path.join(tmp, 'quiet.scn'), '--', path.join(build, 'tests/doc_example_events'), '600'],
    { env: { ...process.env, KIV_ROOT: path.join(tmp, 'root') }, stdio: ['ignore', 'ignore', 'pipe'] });
  url = await panelUrl(sim);
  browser = await chromium.launch({
    executablePath: process.env.KVD_CHROMIUM,
    // The sandbox needs no help from a user; as root chromium refuses it.
    chromiumSandbox: process.getuid() !== 0,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  page = await browser.newPage({ viewport: { width: 1400, height: 1000 } });
  page.on('request', (r) => requests.push(r));
  page.on('pageerror', (e) => assert.fail(`the page threw: ${e.message}`));
});

after(async () => {
  await browser?.close();
  await stop();
  fs.rmSync(tmp, { recursive: true, force: true });
});

test('the page loads with its token; without it every request is refused', async () => {
  assert.equal(fs.readFileSync(path.join(tmp, 'root/sim/panel-url'), 'utf8').trim(), url);
  const answer = await page.goto(url);
  assert.equal(answer.status(), 200);
  await page.locator('#link[data-link="live"]').waitFor({ timeout: 5000 });
  await page.locator('form[data-step="battery"]').waitFor();
  const { origin } = new URL(url);
  const token = new URL(url).pathname.split('/')[1];
  const wrong = token.replace(/^./, (c) => (c === '0' ? '1' : '0'));
  for (const p of ['/', '/index.html', '/api/state', '/api/stream', `/${wrong}/`, `/${wrong}/api/state`,
    `/${token.slice(0, -1)}/api/state`]) {
    const refused = await fetch(origin + p);
    assert.equal(refused.status, 403, p);
  }
  const other = await browser.newPage();
  assert.equal((await other.goto(`${origin}/`)).status(), 403);
  await other.close();
});

test('a step from its control changes the model and the page within 0.5 s', async () => {
  const cases = [
    { step: 'battery', fill: { PERCENT: '40' }, reading: 'battery.percent', value: '40' },
    { step: 'charger', click: 'ac', reading: 'battery.supply', value: 'ac' },
    { step: 'sim.state', fill: { STATE: 'pin' }, reading: 'sim.state', value: 'pin' },
  ];
  for (const c of cases) {
    const form = page.locator(`form[data-step="${c.step}"]`);
    for (const [name, value] of Object.entries(c.fill || {})) {
      const input = form.locator(`[name="${name}"]`);
      if (await input.evaluate((e) => e.tagName === 'SELECT')) await input.selectOption(value);
      else await input.fill(value);
    }
    const since = Date.now();
    await form.getByRole('button', { name: c.click || c.step, exact: true }).click();
    await showsWithin(c.reading, c.value, since, 500);
  }
  // A step the device refuses says why, and changes nothing.
  await page.locator('form[data-step="charger"]').getByRole('button', { name: 'ac', exact: true }).click();
  await page.locator('#step-answer.refused').filter({ hasText: 'refused' }).waitFor({ timeout: 2000 });
  assert.equal(reading(await model(), 'battery.supply'), 'ac');
  // A text as the user typed it reaches the device whole: a note is logged.
  const note = 'say "hi" #1 \\ and on';
  await page.locator('form[data-step="note"] [name="TEXT"]').fill(note);
  await page.locator('form[data-step="note"]').getByRole('button', { name: 'note', exact: true }).click();
  await page.locator('#step-answer').filter({ hasText: /ok$/ }).waitFor({ timeout: 2000 });
  assert.ok(fs.readFileSync(path.join(tmp, 'root/sim/kiv-sim.log'), 'utf8').includes(note));
  // The events the steps raised are listed, in words, with their time.
  const events = page.locator('#event-list li');
  await events.first().waitFor({ timeout: 2000 });
  assert.match(await events.first().locator('time').textContent(), /^\d\d:\d\d:\d\d\.\d{3}$/);
  assert.notEqual((await events.first().textContent()).trim(), '');
});

test('a shipped scenario plays to its end; one of the user\'s own pauses and steps', async () => {
  const state = page.locator('#scenario-state');
  await page.selectOption('#scenario-name', 'connect');
  await page.click('#scenario-load');
  await page.locator('#scenario-state[data-state="loaded"]').waitFor({ timeout: 2000 });
  await page.click('#scenario-play');
  // A page opened meanwhile shows the player as it is.
  const other = await browser.newPage();
  await other.goto(url);
  await other.locator('#scenario-state[data-state="playing"]').filter({ hasText: /^connect: playing/ })
    .waitFor({ timeout: 2000 });
  await other.close();
  await page.locator('#scenario-state[data-state="ended"]').waitFor({ timeout: 15000 });
  assert.match(await state.textContent(), /^connect: ended, (\d+) of \1 lines run$/);
  const groups = await model();
  for (const [name, value] of [['battery.percent', '80'], ['sim.state', 'ready'], ['traffic.rate', '1048576']]) {
    assert.equal(reading(groups, name), value, name);
    assert.equal(await shown(name).textContent(), value, name);
  }

  const file = (text) => ({ name: 'own.scn', mimeType: 'text/plain', buffer: Buffer.from(text) });
  await page.setInputFiles('#scenario-file', file('battery 33\n+0.8 battery 34\n+0.2 battery 35\n'));
  await page.locator('#scenario-answer').filter({ hasText: 'own.scn: loaded, 3 lines' }).waitFor({ timeout: 2000 });
  await page.click('#scenario-step');
  await showsWithin('battery.percent', '33', Date.now(), 1000);
  // Paused in its wait, it stays at its line until a step or play.
  await page.click('#scenario-play');
  await page.click('#scenario-pause');
  await page.locator('#scenario-state[data-state="paused"]').waitFor({ timeout: 2000 });
  await page.waitForTimeout(1000);
  assert.equal(reading(await model(), 'battery.percent'), '33');
  await page.click('#scenario-step');
  await showsWithin('battery.percent', '34', Date.now(), 1000);
  await page.click('#scenario-play');
  await page.locator('#scenario-state[data-state="ended"]').waitFor({ timeout: 5000 });
  await showsWithin('battery.percent', '35', Date.now(), 500);
  // A bad file is refused with its line, and nothing is loaded.
  await page.setInputFiles('#scenario-file', file('battery 34\nbattery 101\n'));
  await page.locator('#scenario-answer.refused').filter({ hasText: /^own\.scn: line 2: / }).waitFor({ timeout: 2000 });
});

test('the recorder keeps the steps of the run as a scenario the player reads back', async () => {
  await page.click('#record-start');
  await page.locator('#record-state').filter({ hasText: /^recording/ }).waitFor({ timeout: 2000 });
  await page.locator('form[data-step="battery"] [name="PERCENT"]').fill('41');
  await page.locator('form[data-step="battery"]').getByRole('button', { name: 'battery', exact: true }).click();
  await page.locator('#record-state').filter({ hasText: 'recording: 1 step' }).waitFor({ timeout: 2000 });
  await page.click('#record-stop');
  await page.locator('#record-state').filter({ hasText: /^not recording/ }).waitFor({ timeout: 2000 });
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#record-download')]);
  assert.equal(download.suggestedFilename(), 'recorded.scn');
  const text = fs.readFileSync(await download.path(), 'utf8');
  assert.match(text, /^\+[0-9.]+ battery 41$/m);
  const load = await page.evaluate(async (t) => (await fetch('api/scenario/load', {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ text: t }),
  })).json(), text);
  assert.equal(load.ok, true, JSON.stringify(load));
});

test('the charts draw the samples', async () => {
  for (const field of ['battery', 'signal', 'traffic', 'clients']) {
    const figure = page.locator(`figure[data-chart="${field}"]`);
    await page.waitForFunction((f) => Number(document.querySelector(`figure[data-chart="${f}"]`).dataset.points) >= 3,
      field, { timeout: 5000 });
    // Something is painted: the canvas is not one colour.
    const colours = await figure.locator('canvas').evaluate((canvas) => {
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      const seen = new Set();
      for (let i = 0; i < data.length && seen.size < 3; i += 4 * 97) seen.add(data.slice(i, i + 4).join());
      return seen.size;
    });
    assert.ok(colours > 1, `${field}: the chart is blank`);
  }
  // The latest sample follows the model.
  const percent = reading(await model(), 'battery.percent');
  await page.locator('figure[data-chart="battery"] .now').filter({ hasText: `${percent} %` }).waitFor({ timeout: 2000 });
});

test('a screenshot of the panel shows what the model says', async () => {
  const earlier = await model();
  const png = await page.screenshot({ path: shot, fullPage: true });
  const afterwards = await model();
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  // Every group and reading, as the page shows it at the shot: the model's
  // value just before it or just after (a counter may tick between).
  const page_groups = await page.locator('section.group').evaluateAll((sections) => sections.map((s) => ({
    title: s.querySelector('h3').textContent,
    readings: [...s.querySelectorAll('dd[data-reading]')].map((dd) => [dd.dataset.reading, dd.textContent]),
  })));
  assert.deepEqual(page_groups.map((g) => g.title), earlier.map((g) => g.title));
  earlier.forEach((group, i) => {
    group.readings.forEach((r, j) => {
      const [name, value] = page_groups[i].readings[j] || [];
      assert.equal(name, r.name);
      assert.ok(value === r.value || value === afterwards[i].readings[j]?.value,
        `${r.name}: shown ${value}, the model ${r.value}`);
    });
  });
  // The key texts are in the page's visible text.
  const text = await page.locator('body').innerText();
  for (const name of ['battery.percent', 'battery.supply', 'sim.state', 'net.type', 'wifi.clients']) {
    assert.ok(text.includes(`${name}\t${reading(earlier, name)}`) || text.includes(`${name}\n${reading(earlier, name)}`),
      `${name} ${reading(earlier, name)} is not shown`);
  }
});

test('the page read each kept list once, polled nothing and asked only under its token', () => {
  const api = requests.filter((r) => r.url().startsWith(`${url}api/`) && r.method() === 'GET');
  const counts = {};
  for (const r of api) counts[r.url().slice(url.length)] = (counts[r.url().slice(url.length)] || 0) + 1;
  for (const name of ['api/state', 'api/history', 'api/events', 'api/steps', 'api/scenarios', 'api/stream']) {
    assert.ok((counts[name] || 0) <= 1, `${name} asked ${counts[name]} times`);
  }
  assert.equal(counts['api/stream'], 1);
  for (const r of requests) assert.ok(r.url().startsWith(url), r.url());
});

test('when the simulator ends, the page says so and a step says it has no answer', async () => {
  await stop();
  await page.locator('#link[data-link="lost"]').waitFor({ timeout: 5000 });
  assert.match(await page.locator('#link').textContent(), /^connection lost/);
  await page.locator('form[data-step="battery"]').getByRole('button', { name: 'battery', exact: true }).click();
  await page.locator('#step-answer.refused').filter({ hasText: 'no answer from the simulator' }).waitFor({ timeout: 2000 });
});
