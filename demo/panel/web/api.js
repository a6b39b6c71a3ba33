// SPDX-License-Identifier: Apache-2.0
// Requests to the panel's server. Every URL is relative: the page is served
// under its token (/TOKEN/), so each request carries it.

/** GET a JSON resource. */
export async function getJSON(path) {
  const answer = await fetch(path, { cache: 'no-store' });
  if (!answer.ok) throw new Error(`${path}: HTTP ${answer.status}`);
  return answer.json();
}

/** POST a body (a string as text/plain, anything else as JSON); the JSON
 * answer, or {ok:false, answer} saying why there is none. */
export async function post(path, body) {
  const init = { method: 'POST' };
  if (typeof body === 'string') {
    init.headers = { 'Content-Type': 'text/plain; charset=utf-8' };
    init.body = body;
  } else if (body !== undefined) {
    init.headers = { 'Content-Type': 'application/json' };
    init.body = JSON.stringify(body);
  }
  let answer;
  try {
    answer = await fetch(path, init);
  } catch (err) {
    return { ok: false, answer: `no answer from the simulator (${err.message})` };
  }
  const type = answer.headers.get('Content-Type') || '';
  if (!type.startsWith('application/json')) {
    const text = (await answer.text()).trim();
    return { ok: false, answer: `HTTP ${answer.status}${text ? `: ${text}` : ''}` };
  }
  return answer.json();
}
