#include "answer/figure_identity.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace soma {
namespace {

// A library figure's name before the census's names of the same figure (2x4x4-123), so that
// the name a figure is told by first is the one a player knows it by.
std::vector<CatalogueEntry> libraryFirst(std::vector<CatalogueEntry> entries) {
  std::stable_partition(entries.begin(), entries.end(),
                        [](const CatalogueEntry& entry) { return entry.source == "library"; });
  return entries;
}

}  // namespace

FigureIdentity identifyFigure(const Structure& figure, CubePosition origin,
                              const FigureCatalogue& catalogue) {
  FigureIdentity identity;
  identity.figure = figure;
  identity.origin = origin;
  identity.form = canonicalForm(figure);
  identity.code = codeOf(identity.form);
  identity.mirrorCode = mirrorCodeOf(identity.form);
  identity.symmetryClass = symmetryClassOf(identity.form.symmetries);
  std::vector<CatalogueEntry> own = catalogue.find(identity.code);
  if (!own.empty()) {
    // Isometry 0 is the identity: when it gives the canonical cells, no turn is needed.
    identity.match =
        (identity.form.toCanonical & 1U) != 0 ? CatalogueMatch::Same : CatalogueMatch::Turned;
    identity.known = libraryFirst(std::move(own));
    return identity;
  }
  std::vector<CatalogueEntry> mirror = catalogue.find(identity.mirrorCode);
  if (!mirror.empty()) {
    identity.match = CatalogueMatch::Mirrored;
    identity.known = libraryFirst(std::move(mirror));
  }
  return identity;
}

FigureRelation relationOf(const FigureIdentity& figure, const FigureIdentity& reference) {
  if (figure.code == reference.code) {
    if (figure.figure == reference.figure) {
      return figure.origin == reference.origin ? FigureRelation::Same : FigureRelation::Moved;
    }
    return FigureRelation::Turned;
  }
  return figure.code == reference.mirrorCode ? FigureRelation::Mirrored : FigureRelation::Other;
}

const std::string& groupKeyOf(const FigureIdentity& figure) {
  return std::min(figure.code, figure.mirrorCode);
}

}  // namespace soma
