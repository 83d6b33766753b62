// What a look for a number already registered finds in a journal (a protocol, a document
// number): free, taken by a line of another registration, or not known because the journal
// could not be read (the failure reported where it happened). A registration goes on only on a
// free number: one whose check could not read refuses, without saying the number is taken.
#pragma once

namespace zenfo {

enum class NumberCheck { Free, Taken, Unread };

} // namespace zenfo
