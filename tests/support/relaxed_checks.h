// For a test of what a release build does with a framework fault: for as long as it lives the
// checks are not strict, and every message logged is kept instead of printed.
//
//   RelaxedChecks relaxed;
//   window.control("Text99");
//   EXPECT_EQ(relaxed.logged(), QStringList{"window PROVA has no control named \"Text99\""});
#pragma once

#include <QStringList>
#include <QtGlobal>

namespace zenfo::test {

class RelaxedChecks {
 public:
  RelaxedChecks();
  ~RelaxedChecks();
  RelaxedChecks(const RelaxedChecks&) = delete;
  RelaxedChecks& operator=(const RelaxedChecks&) = delete;

  const QStringList& logged() const { return logged_; }

 private:
  QStringList logged_;
  QtMessageHandler previous_;
  bool wasStrict_;
};

} // namespace zenfo::test
