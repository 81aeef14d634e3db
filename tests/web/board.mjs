// Reading the board from window.glimmerfizz.state() and choosing a swap, for tests that play
// through the page's real pointer events.

// Square size and frame margin from the "board" rectangle (the frame around 7 x 9 squares).
export function boardGeometry(rect) {
  const [x, y, w, h] = rect;
  const cell = (h - w) / 2;
  return { x, y, w, h, cell, margin: (w - 7 * cell) / 2 };
}

// CSS pixels of a square's centre; squares count from the bottom-left.
export function squareCentre(g, square) {
  return { x: g.x + g.margin + (square.x + 0.5) * g.cell, y: g.y + g.h - g.margin - (square.y + 0.5) * g.cell };
}

const STAR = 99;
const MULTI = 8;
const LOCK = 4;
const ICE = 5;

// The swap a careful player would make: the most layered cells cleared, then (once the star is
// out) the most squares cleared under the star, then the most jewels; null when there is none.
export function bestSwap(s, skip = () => false) {
  return swaps(s).find((m) => !skip(m)) || null;
}

// Every swap that lines up three or more or takes a multi-colour jewel, best first.
export function swaps(s) {
  const type = Array.from({ length: 7 }, () => Array(9).fill(null));
  const movable = Array.from({ length: 7 }, () => Array(9).fill(false));
  const layered = Array.from({ length: 7 }, () => Array(9).fill(false));
  let star = null;
  for (const q of s.squares) {
    layered[q.x][q.y] = q.CellType > 1;
    if (!q.jewel) continue;
    type[q.x][q.y] = q.jewel.JewelType;
    movable[q.x][q.y] = q.CellEffect !== LOCK && q.CellEffect !== ICE;
    if (q.jewel.JewelType === STAR) star = q;
  }
  const at = (x, y) => (x >= 0 && x < 7 && y >= 0 && y < 9 ? type[x][y] : null);
  const matched = (x, y) => {
    const t = at(x, y);
    if (t === null || t === STAR || t === MULTI) return [];
    const line = (dx, dy) => {
      const cells = [[x, y]];
      for (const sgn of [1, -1])
        for (let k = 1; at(x + sgn * k * dx, y + sgn * k * dy) === t; ++k) cells.push([x + sgn * k * dx, y + sgn * k * dy]);
      return cells.length >= 3 ? cells : [];
    };
    return [...line(1, 0), ...line(0, 1)];
  };
  const found = [];
  for (let x = 0; x < 7; ++x) {
    for (let y = 0; y < 9; ++y) {
      for (const [nx, ny] of [[x + 1, y], [x, y + 1]]) {
        if (nx > 6 || ny > 8 || !movable[x][y] || !movable[nx][ny]) continue;
        const a = type[x][y];
        const b = type[nx][ny];
        if (a === b || a === STAR || b === STAR) continue;
        const cells = new Map();
        if (a === MULTI || b === MULTI) {
          // A multi-colour jewel takes any jewel but the star, lined up or not, and clears every
          // jewel of that jewel's colour with itself: the game counts it as a move, so it never
          // reshuffles a board that still has one.
          const colour = a === MULTI ? b : a;
          for (const q of s.squares) if (q.jewel && q.jewel.JewelType === colour) cells.set(q.x * 9 + q.y, [q.x, q.y]);
          const [mx, my] = a === MULTI ? [x, y] : [nx, ny];
          cells.set(mx * 9 + my, [mx, my]);
        } else {
          type[x][y] = b;
          type[nx][ny] = a;
          for (const [cx, cy] of [...matched(x, y), ...matched(nx, ny)]) cells.set(cx * 9 + cy, [cx, cy]);
          type[x][y] = a;
          type[nx][ny] = b;
        }
        if (cells.size === 0) continue;
        let score = cells.size;
        for (const [cx, cy] of cells.values()) {
          if (layered[cx][cy]) score += 100;
          if (star && cx === star.x && cy < star.y) score += 40;
          score += (9 - cy) / 20;
        }
        found.push({ score, from: { x, y }, to: { x: nx, y: ny } });
      }
    }
  }
  return found.sort((a, b) => b.score - a.score);
}
