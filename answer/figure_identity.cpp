#include "answer/figure_identity.h"

#include <algorithm>

namespace soma {

FigureIdentity identifyFigure(const Structure& figure, CubePosition origin,
                              const FigureCatalogue& catalogue) {
  FigureIdentity identity;
  identity.figure = figure;
  identity.origin = origin;
  identity.form = canonicalForm(figure);
  identity.code = codeOf(identity.form);
  identity.mirrorCode = mirrorCodeOf(identity.form);
  identity.symmetryClass = symmetryClassOf(identity.form.symmetries);
  const std::span<const CatalogueEntry> own = catalogue.find(identity.code);
  if (!own.empty()) {
    // Isometry 0 is the identity: when it gives the canonical cells, no turn is needed.
    identity.match =
        (identity.form.toCanonical & 1U) != 0 ? CatalogueMatch::Same : CatalogueMatch::Turned;
    identity.known.assign(own.begin(), own.end());
    return identity;
  }
  const std::span<const CatalogueEntry> mirror = catalogue.find(identity.mirrorCode);
  if (!mirror.empty()) {
    identity.match = CatalogueMatch::Mirrored;
    identity.known.assign(mirror.begin(), mirror.end());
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
