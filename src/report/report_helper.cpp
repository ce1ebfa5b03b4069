#include "report/report_helper.h"

#include "report/report_identity.h"

namespace KSemReport {

ReportHelper::~ReportHelper() {
  // Before this object's OnItem is gone; the base destructor's stop would come too late.
  Stop(kDestroyStopMs);
}

void ReportHelper::StartReporting() {
  {
    kbase::ScopedLock<kbase::CriticalSection> hold(enabled_lock_);
    if (enabled_) return;
    enabled_ = true;
  }
  if (callback_ == nullptr) {
    callback_ = this;
    set_user_value(kUserValue);
  }
  Start();
}

bool ReportHelper::PostUiEvent(int event, int value) {
  {
    kbase::ScopedLock<kbase::CriticalSection> hold(enabled_lock_);
    if (!enabled_) return false;
  }
  if (!IsRunning()) return false;
  const KInstallTool::ReportIdentity identity = KInstallTool::GetReportIdentity();
  KInstallTool::KUIInfoReport report;
  report.SetIdentity(identity);
  report.event = event;
  report.value = value;
  report.kind = 3;
  return Push(report);
}

void ReportHelper::StopReporting() {
  Stop(kStopWaitMs);
  kbase::ScopedLock<kbase::CriticalSection> hold(enabled_lock_);
  enabled_ = false;
}

int ReportHelper::OnItem(int user_value, const KInstallTool::KUIInfoReport& item) {
  item.Send();
  return 0;
}

ReportHelper* GetReportHelper() {
  // Made by the first caller; destroyed at exit, which stops its thread.
  static ReportHelper helper;
  return &helper;
}

}  // namespace KSemReport
