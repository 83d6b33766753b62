// The pictures of the diary's toolbar buttons, drawn rather than shipped.
#pragma once

#include <QIcon>

namespace zenfo {

enum class DiaryPicture { Font, AlignLeft, Centre, AlignRight, Print, Today, SearchBackward, SearchForward };

QIcon diaryPicture(DiaryPicture picture);

} // namespace zenfo
