// Assembles SVG documents from the project's art sources: variables, shared parts,
// soft-shadow macros, and the weather symbols composed from their English names.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tovo::art {

using Vars = QHash<QString, QString>;

// Expands an SVG source text:
//   @name@                       -> the value of variable `name` (error if unknown)
//   @{expr}@                     -> the value of an arithmetic expression of numbers and
//                                   variables with + - * / and parentheses
//   <?part NAME attr="v" ...?>   -> the body of PARTS_DIR/NAME.svg inside a <g>. The
//                                   attributes x, y, scale, sx, sy, rotate, opacity and
//                                   transform place it; every other attribute is a
//                                   variable of the part (defaults come from the part's
//                                   comment `<!--defaults k=v k=v-->`).
//   <?shadow x= y= w= h= r= spread= opacity= dy= color=?>
//                                -> stacked translucent rounded rectangles, a soft shadow
//                                   (Qt's SVG renderer has no blur filter).
// Throws std::runtime_error with a readable message on any error.
QString expandSvg(const QString& source, const QString& partsDir, const Vars& vars, int depth = 0);

// One row of the symbol table (resources/symbols.tsv).
struct Symbol {
    int number = 0;
    QString name;
};
QList<Symbol> readSymbolTable(const QString& path);

// The SVG source (before expansion) of the weather symbol called `name`, a square of
// `size` points. Throws std::runtime_error for a name it cannot compose.
QString symbolSource(const QString& name, int size);

QString readTextFile(const QString& path);

}  // namespace tovo::art
