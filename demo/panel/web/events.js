// SPDX-License-Identifier: Apache-2.0
// The events the library raised, in words, newest first, with their time.

const KEEP = 500; // as many as the server keeps

const two = (n) => String(n).padStart(2, '0');

/** The time of an event (seconds since the epoch) as the clock reads it here. */
export function clock(seconds) {
  const d = new Date(seconds * 1000);
  return `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}.${String(d.getMilliseconds()).padStart(3, '0')}`;
}

function item(event) {
  const li = document.createElement('li');
  const time = document.createElement('time');
  time.dateTime = new Date(event.time * 1000).toISOString();
  time.textContent = clock(event.time);
  const words = document.createElement('span');
  words.textContent = event.words;
  li.append(time, ' ', words);
  return li;
}

/** Replaces the list with api/events' events (oldest first). */
export function loadEvents(list, events) {
  list.replaceChildren(...events.slice(-KEEP).reverse().map(item));
}

/** Adds one event (an `event` event) on top. */
export function addEvent(list, event) {
  list.prepend(item(event));
  while (list.childElementCount > KEEP) list.lastElementChild.remove();
}
