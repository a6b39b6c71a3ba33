// SPDX-License-Identifier: Apache-2.0
// The front end's lint: the page's modules (a browser's) and the browser
// tests (node's). Run from the top of the tree:
//   demo/panel/node_modules/.bin/eslint -c demo/panel/eslint.config.mjs demo/panel tests/demo/panel
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['demo/panel/node_modules/**'] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      'no-unused-vars': ['error', { args: 'after-used', argsIgnorePattern: '^_' }],
      'no-var': 'error',
      'prefer-const': 'error',
      eqeqeq: ['error', 'always', { null: 'ignore' }],
      'no-implicit-globals': 'error',
      'no-shadow': 'error',
      'no-throw-literal': 'error',
      'no-console': 'error',
    },
  },
  {
    files: ['demo/panel/web/**/*.js'],
    languageOptions: { sourceType: 'module', globals: globals.browser },
  },
  {
    files: ['tests/demo/panel/**/*.mjs', 'demo/panel/*.mjs'],
    languageOptions: { sourceType: 'module', globals: globals.node },
    rules: { 'no-console': 'off' },
  },
];
