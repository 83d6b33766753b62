#include "common/ui/forms/refusal_words.h"

#include <QLineEdit>
#include <QToolTip>

namespace zenfo {

void sayFieldRefused(QLineEdit* field, const QString& words) {
  if (!field) return;
  static const char* const Said = "zenfoRefusalWords";
  if (!field->property(Said).isValid()) {
    // Whatever the operator changes next, the words were about the text before.
    QObject::connect(field, &QLineEdit::textChanged, field, [field] {
      const QString said = field->property(Said).toString();
      if (said.isEmpty() || field->accessibleDescription() != said) return;
      field->setProperty(Said, QString());
      field->setAccessibleDescription(QString());
      field->setToolTip(QString());
    });
  }
  field->setProperty(Said, words);
  field->setAccessibleDescription(words);
  field->setToolTip(words);
  if (field->isVisible()) QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), words, field);
}

} // namespace zenfo
