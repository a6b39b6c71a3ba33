// SPDX-License-Identifier: Apache-2.0
// The charts over time: battery level, signal, traffic and client count, one
// sample a second (api/history, then the stream's `sample` events), drawn by
// the vendored chart library. Without it the page works, the charts say why
// they are missing.

const KEEP = 3600; // the server keeps an hour of samples

// Bytes a second, in at most four figures.
const bytes = (v) => {
  if (v == null) return '';
  const [n, unit] = v >= 1048576 ? [v / 1048576, 'MB/s'] : v >= 1024 ? [v / 1024, 'kB/s'] : [v, 'B/s'];
  return `${n >= 100 || unit === 'B/s' ? Math.round(n) : n.toFixed(1)} ${unit}`;
};
const whole = (v) => (v == null ? '' : String(Math.round(v)));
const COUNTS = [1, 2, 5, 10, 20, 25, 50, 100]; // ticks of a whole-number axis

// One chart a sample field: its range (or from 0 to the data's top, at least
// `top`), the latest value in words, its axis's ticks.
const CHARTS = [
  { field: 'battery', title: 'Battery level', range: [0, 100], text: (v) => `${whole(v)} %`, tick: (v) => `${v}%`, incrs: COUNTS, color: '#2a7d2e' },
  { field: 'signal', title: 'Signal', range: [0, 5], text: (v) => `${whole(v)} of 5 bars`, tick: String, incrs: COUNTS, color: '#1f5fa8' },
  { field: 'traffic', title: 'Traffic', top: 1024, text: bytes, tick: bytes, color: '#a8501f' },
  { field: 'clients', title: 'Wi-Fi clients', top: 5, text: whole, tick: String, incrs: COUNTS, color: '#7a3fa0' },
];

export class Charts {
  constructor(root) {
    this.times = [];
    this.values = CHARTS.map(() => []);
    this.plots = [];
    this.figures = CHARTS.map((c) => {
      const figure = document.createElement('figure');
      figure.className = 'chart';
      figure.dataset.chart = c.field;
      const caption = document.createElement('figcaption');
      const title = document.createElement('span');
      title.textContent = c.title;
      const now = document.createElement('output');
      now.className = 'now';
      caption.append(title, ' ', now);
      const area = document.createElement('div');
      area.className = 'plot';
      area.setAttribute('role', 'img');
      area.setAttribute('aria-label', `${c.title} over time`);
      figure.append(caption, area);
      root.append(figure);
      return figure;
    });
  }

  /** Loads the chart library and draws; a failure is shown, not thrown. */
  async start() {
    let uPlot;
    try {
      ({ default: uPlot } = await import('./uPlot.esm.js'));
    } catch {
      for (const f of this.figures) {
        f.querySelector('.plot').textContent =
          'The chart library is not installed: run npm ci in demo/panel, then build again.';
      }
      return;
    }
    const css = document.createElement('link');
    css.rel = 'stylesheet';
    css.href = 'uPlot.min.css';
    document.head.append(css);
    this.plots = CHARTS.map((c, i) => {
      const area = this.figures[i].querySelector('.plot');
      area.replaceChildren();
      const opts = {
        width: Math.max(area.clientWidth, 200),
        height: 110,
        legend: { show: false },
        cursor: { show: false },
        scales: { x: { time: true }, y: { range: c.range || ((u, min, max) => [0, Math.max(max, c.top)]) } },
        axes: [{ size: 28 }, { size: 72, incrs: c.incrs, values: (u, ticks) => ticks.map(c.tick) }],
        series: [{}, { label: c.title, stroke: c.color, width: 2, fill: `${c.color}22`, points: { show: false } }],
      };
      return new uPlot(opts, [this.times, this.values[i]], area);
    });
    new ResizeObserver(() => {
      this.plots.forEach((p, i) => p.setSize({ width: Math.max(this.figures[i].querySelector('.plot').clientWidth, 200), height: 110 }));
    }).observe(this.figures[0].parentElement);
    this.draw();
  }

  /** Replaces the samples (api/history's list). */
  load(samples) {
    this.times = [];
    this.values = CHARTS.map(() => []);
    for (const s of samples) this.push(s);
    this.draw();
  }

  /** Adds one sample (a `sample` event). */
  add(sample) {
    this.push(sample);
    this.draw();
  }

  push(s) {
    this.times.push(s.t);
    CHARTS.forEach((c, i) => this.values[i].push(s[c.field]));
    if (this.times.length > KEEP) {
      this.times.shift();
      for (const v of this.values) v.shift();
    }
  }

  draw() {
    const n = this.times.length;
    CHARTS.forEach((c, i) => {
      this.figures[i].dataset.points = String(n);
      this.figures[i].querySelector('.now').textContent = n ? c.text(this.values[i][n - 1]) : '';
    });
    this.plots.forEach((p, i) => p.setData([this.times, this.values[i]]));
  }
}
