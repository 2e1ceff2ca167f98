// The page's one entry for tests: read-only questions about the 3D view
// that a person answers by looking (where on the screen a face is, whether
// it can be seen), so that a browser test can aim a click at a face as a
// person does. It changes nothing; docs/page.md describes it.

export function installTestEntry({ faceCentre }) {
  window.somaTest = Object.freeze({
    // faceCentre([x, y, z], [nx, ny, nz]) -> { x, y, visible }: the centre
    // of that face of the cell in the page's CSS pixels (as a pointer
    // event's clientX and clientY), and whether the camera sees it there.
    faceCentre: (cell, normal) => faceCentre([...cell], [...normal]),
  });
}
