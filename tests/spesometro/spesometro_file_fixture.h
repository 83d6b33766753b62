// The inputs the Spesometro file tests start from: each expected file in expected/ beside a
// saved work (".spg" and ".sp1" to ".sp7", as "Salva" writes them) and the cover values a work
// does not keep (".cover", one "control=value" a line, as the operator would type them).
#pragma once

#include "spesometro/spesometro_file.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace zenfo::test {

QByteArray spesometroExpectedBytes(const QString& name);

// A file of print_inputs/: a telematic file laid out by hand to drive the print, with figures the
// writer never produces (list counts, check digits, missing contacts). Never a writer's golden file.
QByteArray spesometroPrintInput(const QString& name);

// The ".cover" lines of `name`, in order.
QList<std::pair<QString, QString>> spesometroCoverEntries(const QString& name);

// The work and cover values of `name` as the file writer's input.
SpesometroInput spesometroInputFromWork(const QString& name);

// Puts the work of `name` where "Apri" looks for the company and year.
void installSpesometroWork(const QString& name, const QString& dataPath, const QString& year, const QString& company);

} // namespace zenfo::test
