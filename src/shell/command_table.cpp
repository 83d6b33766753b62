#include "shell/command_table.h"

#include <algorithm>

namespace zenfo {

namespace {

constexpr OpenMode Child = OpenMode::Child;
constexpr OpenMode Modal = OpenMode::Modal;
constexpr Guard None = Guard::None;
constexpr Guard Short = Guard::Short;
constexpr Guard Long = Guard::Long;

struct Row {
  const char* key;
  const char* window;
  OpenMode mode;
  Guard guard;
};

// In the order of the menus.
constexpr Row rows[] = {
    {"a1", "SCELTA", Modal, Short},       {"a2", "APRIAZ", Modal, Short},      {"a3", "REGDATI", Child, None},
    {"b1", "mcfv", Child, None},          {"b2", "mcfvw", Child, None},        {"b3", "MCFA", Child, None},
    {"b4", "MCFAW", Child, None},         {"b3x", "MCREVERSE", Child, None},   {"b3y", "MCINTRA", Child, None},
    {"b5", "mcco", Child, None},          {"b6", "mccv", Child, None},         {"b7", "MCCA", Child, None},
    {"b8", "mcyy", Child, None},          {"b8a", "VISREG", Child, None},      {"b9", "ANN", Modal, Long},
    {"b10", "ESPORTAFV", Child, None},    {"c1", "STASCHE", Child, None},      {"c2", "RIEP1", Child, None},
    {"c3", "riep2", Child, None},         {"c3a", "PROGRES", Child, None},     {"c4", "REGBP", Child, None},
    {"c5", "riep3", Child, None},         {"sc1", "REGBENE", Child, None},     {"sc2", "VARBENE", Child, None},
    {"sc3", "VISBENE", Child, None},      {"sc4", "ANNBENE", Modal, Long},     {"sc5", "STABENE", Child, None},
    {"sc6", "AMMBENE", Child, None},      {"sc7", "ANNAMM", Child, None},      {"sc8", "RIEPBENE", Child, None},
    {"sc9", "ELENBENE", Child, None},     {"sc10", "PIANOBENE", Child, None},  {"sc11", "DIMISBENE", Child, None},
    {"kfj1", "REGRAK", Child, None},      {"kfj2", "VISRAK", Child, None},     {"kfj5", "ANNRAK", Modal, Short},
    {"kfj4", "CU2015", Child, None},      {"kfj4a", "CU2016", Child, None},    {"sc12", "REGRA", Child, None},
    {"sc13", "VISRA", Child, None},       {"sc14", "STARA", Child, None},      {"sc16", "ANNRA", Modal, Long},
    {"d1", "RPC", Child, None},           {"d2", "VARPC", Child, None},        {"d3", "vispc", Child, None},
    {"d4", "anpc", Modal, Long},          {"d5", "STPC", Child, None},         {"d6", "LISTAPC", Child, None},
    {"e1", "rtiva", Modal, Long},         {"e2", "vistiva", Child, None},      {"e3", "STRIV", Child, None},
    {"e4", "STRIA", Child, None},         {"e5", "STRIC", Child, None},        {"e6", "LIQIVA", Child, None},
    {"e7", "LIQIVA1", Modal, None},       {"e8", "VIVA", Child, None},         {"e9", "RIEPCORR", Child, None},
    {"e10", "REGCRED", Child, None},      {"e13", "VARPROT", Child, None},     {"e14", "varsi", Modal, Long},
    {"e12", "ELENCO", Child, None},       {"e12x", "ELENCO", Child, None},     {"f1", "REGSCA", Child, None},
    {"f2", "VARSCA", Child, None},        {"f3", "VISSCA", Child, None},       {"f4", "STSCAD", Child, None},
    {"f5", "REGPF", Child, None},         {"g1", "VISCLI", Child, None},       {"g2", "RCLIENTE", Child, None},
    {"g3", "VARCLI", Child, None},        {"g4", "sps", Child, None},          {"g5", "SOLL", Child, None},
    {"g5x", "TROVA", Child, None},        {"h1", "visforn", Child, None},      {"h2", "regforn", Child, None},
    {"h3", "varforn", Child, None},       {"h4", "spsforn", Child, None},      {"h5x", "TROVA", Child, None},
    {"o1", "REGMOVCC", Child, None},      {"o1a", "REGMVCC2", Child, None},    {"o2", "VISMOVCC", Child, None},
    {"o3", "STAMOVCC", Child, None},      {"o4", "REGCC", Child, None},        {"o5", "VISCC", Child, None},
    {"o6", "VARCC", Child, None},         {"o7", "ANNCC", Modal, None},        {"o8", "SITCC", Child, None},
    {"o9", "VISMOVCA", Child, None},      {"o10", "STAMOVCA", Child, None},    {"o11", "ANNMOVCA", Modal, None},
    {"v1", "AGENDA", Child, None},        {"v2", "PASSW", Modal, Long},        {"v3", "REGPAG", Child, None},
    {"v3a", "ETIC", Child, None},         {"v6x", "POSTA1", Child, None},      {"v6", "NOTES", Child, None},
    {"v4", "NUMERAZ", Child, None},       {"v5", "Parges", Child, None},       {"v9", "RUBRICA", Child, None},
    {"v12", "VALL2", Modal, Long},        {"v12a", "SCANN", Modal, None},      {"v12b", "SCANN1", Child, None},
    {"v13", "COPIAPC", Modal, Long},      {"v14", "cancella", Modal, Long},    {"v15", "DUPLICA", Modal, Long},
    {"v16", "BACK1", Modal, Long},        {"v17", "BACK2", Modal, Long},       {"sv1", "APANNO", Modal, Long},
    {"sv2", "TRAPA", Modal, Long},        {"z1", "ABOUT", Modal, None},
};

std::vector<MenuCommand> commands() {
  std::vector<MenuCommand> list;
  for (const Row& row : rows)
    list.push_back({QString::fromLatin1(row.key), QString::fromLatin1(row.window), row.mode, row.guard});
  return list;
}

} // namespace

QString GuardText(Guard guard) {
  switch (guard) {
    case Guard::Short: return ShortGuardText;
    case Guard::Long: return LongGuardText;
    case Guard::None: break;
  }
  return QString();
}

const std::vector<MenuCommand>& MenuCommands() {
  static const std::vector<MenuCommand> list = commands();
  return list;
}

const MenuCommand* FindMenuCommand(const QString& key) {
  const auto& list = MenuCommands();
  const auto it = std::find_if(list.begin(), list.end(), [&](const MenuCommand& c) { return c.key == key; });
  return it == list.end() ? nullptr : &*it;
}

const std::vector<NamedWindow>& WindowsOpenedByName() {
  static const std::vector<NamedWindow> list = {
      {QStringLiteral("LIQIVAXX"), OpenMode::Child},
      {QStringLiteral("NOTES2"), OpenMode::Child},
      {QStringLiteral("PARNOTE1"), OpenMode::Modal},
      {QStringLiteral("PARNOTE2"), OpenMode::Modal},
  };
  return list;
}

} // namespace zenfo
