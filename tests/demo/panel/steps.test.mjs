// SPDX-License-Identifier: Apache-2.0
// The step line a step control sends: its quoting as the scenario reader
// reads it, and the rules for optional arguments.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { stepLine } from '../../../demo/panel/web/steps.js';

const register = {
  name: 'net.register',
  args: [
    { name: 'TYPE', kind: 'word', optional: true },
    { name: 'PROVIDER', kind: 'text', optional: true },
    { name: 'BARS', kind: 'int', optional: true },
  ],
};
const arrive = {
  name: 'sms.arrive',
  args: [{ name: 'NUMBER', kind: 'text', optional: false }, { name: 'TEXT', kind: 'text', optional: false }],
};

test('a step line quotes what the scenario reader would split or cut', () => {
  const cases = [
    [arrive, ['+4915112345678', 'hello'], 'sms.arrive +4915112345678 hello'],
    [arrive, ['1', 'two words'], 'sms.arrive 1 "two words"'],
    [arrive, ['1', 'say "hi"'], 'sms.arrive 1 "say \\"hi\\""'],
    [arrive, ['1', 'back\\slash'], 'sms.arrive 1 "back\\\\slash"'],
    [arrive, ['1', 'a#1'], 'sms.arrive 1 "a#1"'],
    [arrive, ['1', 'line\nbreak'], 'sms.arrive 1 "line\\nbreak"'],
    [arrive, ['1', '\ttab'], 'sms.arrive 1 "\ttab"'],
    [register, ['LTE', 'Demo Mobile', '4'], 'net.register LTE "Demo Mobile" 4'],
    [register, ['UMTS', '', ''], 'net.register UMTS'],
    [register, ['', '', ''], 'net.register'],
  ];
  for (const [step, values, line] of cases) assert.equal(stepLine(step, values), line, values.join('|'));
});

test('a step line is refused without a required argument or with a gap', () => {
  assert.throws(() => stepLine(arrive, ['1', '']), /TEXT is needed/);
  assert.throws(() => stepLine(register, ['LTE', '', '3']), /BARS needs PROVIDER first/);
});
