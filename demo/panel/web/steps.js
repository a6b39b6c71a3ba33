// SPDX-License-Identifier: Apache-2.0
// The step controls, made from api/steps alone: one form a step, one field an
// argument by its kind, so a step the simulator gains appears here without
// a change to this page. A submitted form becomes one scenario line.

/** An argument as the scenario reader reads it: quoted when it holds a blank,
 * a quote, a backslash or a comment sign, or is empty. */
export function quoteArg(value) {
  if (value !== '' && !/[\s"#\\]/.test(value)) return value;
  return `"${value.replace(/\\/g, '\\\\').replace(/"/g, '\\"').replace(/\n/g, '\\n')}"`;
}

/** The step line for a step and its arguments' values (in the order of its
 * args); an optional argument left empty ends the line. Throws when an
 * argument is given after an empty optional one, or a required one is empty. */
export function stepLine(step, values) {
  const words = [step.name];
  let skipped = null;
  step.args.forEach((arg, i) => {
    const value = values[i] ?? '';
    if (value === '') {
      if (!arg.optional) throw new Error(`${arg.name} is needed`);
      skipped ??= arg.name;
      return;
    }
    if (skipped) throw new Error(`${arg.name} needs ${skipped} first`);
    words.push(quoteArg(value));
  });
  return words.join(' ');
}

// One field for an argument, by its kind.
function field(step, arg) {
  let input;
  if (arg.kind === 'word') {
    input = document.createElement('select');
    if (arg.optional) input.append(new Option('', ''));
    for (const word of arg.words) input.append(new Option(word, word));
  } else {
    input = document.createElement('input');
    if (arg.kind === 'int' || arg.kind === 'number') {
      input.type = 'number';
      input.min = String(arg.min);
      input.max = String(arg.max);
      input.step = arg.kind === 'int' ? '1' : 'any';
      input.placeholder = `${arg.min}–${arg.max}`;
    } else {
      input.type = 'text';
      input.spellcheck = false;
      if (arg.kind === 'mac') {
        input.pattern = '[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}';
        input.placeholder = 'aa:bb:cc:dd:ee:ff';
      } else if (arg.kind === 'path') {
        input.placeholder = '/path';
      } else if (arg.max) {
        input.maxLength = arg.max;
      }
    }
  }
  input.name = arg.name;
  input.required = !arg.optional;
  input.id = `step-${step.name}-${arg.name}`;
  const label = document.createElement('label');
  label.htmlFor = input.id;
  label.textContent = arg.optional ? `${arg.name} (optional)` : arg.name;
  const span = document.createElement('span');
  span.className = 'arg';
  span.append(label, input);
  return span;
}

function button(text, title) {
  const b = document.createElement('button');
  b.textContent = text;
  if (title) b.title = title;
  return b;
}

/** Fills `list` with a form a step; run(line) sends a step line. A step whose
 * one argument is a short list of words gets a button a word. */
export function renderSteps(list, steps, run) {
  list.replaceChildren();
  for (const step of steps) {
    const form = document.createElement('form');
    form.className = 'step';
    form.dataset.step = step.name;
    // Named by its step, so that a word's button reads "charger, ac".
    form.setAttribute('role', 'group');
    form.setAttribute('aria-label', step.name);
    const [only] = step.args;
    if (step.args.length === 1 && only.kind === 'word' && !only.optional && only.words.length <= 6) {
      const name = document.createElement('span');
      name.className = 'name';
      name.textContent = step.name;
      form.append(name);
      for (const word of only.words) {
        const b = button(word, `${step.name} ${word}`);
        b.type = 'button';
        b.addEventListener('click', () => run(stepLine(step, [word])));
        form.append(b);
      }
    } else {
      const submit = button(step.name, step.usage);
      submit.type = 'submit';
      form.append(submit, ...step.args.map((arg) => field(step, arg)));
      form.addEventListener('submit', (e) => {
        e.preventDefault();
        const values = step.args.map((arg) => {
          const { value } = form.elements[arg.name];
          return arg.kind === 'text' ? value : value.trim();
        });
        let line;
        try {
          line = stepLine(step, values);
        } catch (err) {
          run(null, `${step.name}: ${err.message}`);
          return;
        }
        run(line);
      });
    }
    const li = document.createElement('li');
    li.append(form);
    if (step.help) {
      const help = document.createElement('p');
      help.className = 'help';
      help.id = `help-${step.name}`;
      help.textContent = step.help;
      form.setAttribute('aria-describedby', help.id);
      li.append(help);
    }
    list.append(li);
  }
}
