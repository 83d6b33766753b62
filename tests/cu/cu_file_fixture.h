// The certification inputs the file tests start from: the work files kept beside the expected
// telematic files in expected/, read the way the window reloads them.
#pragma once

#include "cu/cu_file.h"

#include <QByteArray>
#include <QString>

namespace zenfo::test {

QByteArray cuExpectedBytes(const QString& name);
// The cover (".cug") and rows (".cu1") of `name` as the file writer's input.
CuFileInput cuInputFromWorkFiles(const QString& name);
// The cover's options as the window sets them for `kind`.
void setKind(CuFileInput& in, CuCommunicationKind kind);
// A small valid ordinary input: an agent, one payee with an amount.
CuFileInput smallCuInput();
// The small input of a company whose texts are as wide as the window takes them: a name of 60
// characters and an e-mail address of 50, longer than what a D record carries.
CuFileInput widestCompanyCuInput();

} // namespace zenfo::test
