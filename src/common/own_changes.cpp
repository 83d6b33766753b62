/*
 * Asks the question on which saveOverChangesElsewhere depends: only "SI" returns true, so without
 * a message handler style 308 answers "NO" and nothing is overwritten.
 */
#include "common/own_changes.h"

#include "common/message.h"

namespace zenfo {

bool confirmSaveOverChangesElsewhere(const QString& what) {
  return ShowMessage(what + QStringLiteral(" è stata variata su un'altra postazione dopo che questa finestra l'ha "
                                           "letta.\nRegistrare comunque le variazioni fatte qui? Le altre "
                                           "variazioni restano."),
                     308, QStringLiteral("Attenzione")) == AnswerYes;
}

} // namespace zenfo
