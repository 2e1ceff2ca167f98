// The figure library: every figure of the project's figures/ folder, built
// into the page, listed by name with its small picture and its counts, all
// three as the C++ gives them.

// entries: [{ name, text, svg, verdict }], or { name, error } for a file
// the reader refuses (the library keeps one, to show what a bad file
// says); onOpen(entry) when one is chosen.
export function drawLibrary(list, { figures }, onOpen) {
  list.replaceChildren(
    ...figures.map((entry) => {
      const item = document.createElement("li");
      const button = document.createElement("button");
      button.type = "button";
      button.className = "figure-entry";
      const picture = document.createElement("img");
      picture.alt = "";
      if (entry.svg) picture.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(entry.svg)}`;
      const name = document.createElement("span");
      name.className = "figure-name";
      name.textContent = entry.name;
      const counts = document.createElement("span");
      counts.className = "figure-counts";
      counts.textContent = entry.verdict ?? entry.error;
      button.append(picture, name, counts);
      button.addEventListener("click", () => onOpen(entry));
      item.append(button);
      return item;
    }),
  );
}
