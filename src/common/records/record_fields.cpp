/*
 * Builds a field template piece by piece, each call appending one description field to the same
 * text.
 */
#include "common/records/record_fields.h"

namespace zenfo::records {

void appendTemplateCodes(std::string& text, char code, std::size_t count, bool isArray, bool spread,
                         IndexMark mark, int indexLength) {
  auto separate = [&] {
    if (!text.empty())
      text += ',';
  };
  // Three spread doubles give "#,#,#"; the same array unspread gives "A3#", a single template
  // field.
  if (spread) {
    for (std::size_t i = 0; i < count; ++i) {
      separate();
      text += code;
    }
    return;
  }
  separate();
  if (mark != IndexMark::None) {
    text += static_cast<char>(mark);
    text += std::to_string(indexLength);
  }
  if (isArray) {
    text += 'A';
    text += std::to_string(count);
  }
  text += code;
}

} // namespace zenfo::records
