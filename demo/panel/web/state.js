// SPDX-License-Identifier: Apache-2.0
// The model's readings, grouped as the server groups them. The page keeps no
// copy of its own: every `state` event replaces what is shown.

const shown = new Map(); // group id -> its <dl>

/** Shows the readings of api/state ({groups:[{id,title,readings}]}); a value
 * that changed since the last state is marked for a moment. */
export function renderState(root, state) {
  const ids = new Set();
  for (const group of state.groups) {
    ids.add(group.id);
    let dl = shown.get(group.id);
    if (!dl) {
      const section = document.createElement('section');
      section.className = 'group';
      section.dataset.group = group.id;
      const h = document.createElement('h3');
      h.id = `group-${group.id}`;
      section.setAttribute('aria-labelledby', h.id);
      dl = document.createElement('dl');
      section.append(h, dl);
      root.append(section);
      shown.set(group.id, dl);
    }
    dl.previousElementSibling.textContent = group.title;
    // Compared line by line: a name may repeat (a line a Wi-Fi client).
    const before = [...dl.querySelectorAll('dd[data-reading]')].map((dd) => `${dd.dataset.reading} ${dd.textContent}`);
    const items = [];
    group.readings.forEach(({ name, value }, i) => {
      const dt = document.createElement('dt');
      dt.textContent = name;
      const dd = document.createElement('dd');
      dd.textContent = value;
      dd.dataset.reading = name;
      if (before.length && before[i] !== `${name} ${value}`) dd.classList.add('changed');
      items.push(dt, dd);
    });
    if (!group.readings.length) {
      const dd = document.createElement('dd');
      dd.className = 'empty';
      dd.textContent = 'no readings';
      items.push(dd);
    }
    dl.replaceChildren(...items);
  }
  for (const [id, dl] of shown) {
    if (!ids.has(id)) {
      dl.parentElement.remove();
      shown.delete(id);
    }
  }
}
