// PARNOTE1 "Parametri Notebook" and PARNOTE2 "Parametri Notecards": the captions, colours and
// caption inks of the notes tabs, one numbered row per tab (and the notebook's cover colour).
// "OK" saves and applies the settings to the notes window, opening it when it is closed.
#pragma once

#include "common/ui/forms/form.h"
#include "office/notes_parameters.h"

#include <QColor>

namespace zenfo {

class NotesParametersForm : public Form {
  Q_OBJECT

 public:
  NotesParametersForm(NotesKind kind, const char* name);

 protected:
  void load() override;

 private:
  struct Names {
    QString caption, sample, button, white, black;
  };
  Names rowNames(int row) const;

  void show(const NotesParamEntry& entry);
  NotesParamEntry entry() const;
  void chooseColour(const QString& sample);
  void setSample(const QString& sample, int32_t colour);
  int32_t sampleColour(const QString& sample) const;
  void confirm();

  NotesKind kind_;
};

class PARNOTE1 : public NotesParametersForm {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "PARNOTE1";
  PARNOTE1() : NotesParametersForm(NotesKind::Notebook, WindowName) {}
};

class PARNOTE2 : public NotesParametersForm {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "PARNOTE2";
  PARNOTE2() : NotesParametersForm(NotesKind::Notecards, WindowName) {}
};

} // namespace zenfo
