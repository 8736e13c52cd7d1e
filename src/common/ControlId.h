#pragma once

namespace quorlin {

// Numbers of the controls of the main dialog and the check dialog. They are the controls'
// identities: the logic names a control by number when it asks the front end to move the focus,
// and the widgets carry the same number for focus, tests and accessibility.
enum ControlId : int {
    kFromTime = 1000,
    kToTime = 1001,
    kPeriodEdit = 1002,
    kAdList = 1003,
    kScheduleEdit = 1004,
    kScheduleBrowse = 1005,  // "..." in the main dialog, "Browse..." in the check dialog
    kAddButton = 1006,
    kRemoveButton = 1007,
    kUpButton = 1008,
    kDownButton = 1009,
    kGenerateButton = 1010,
    kFirstDate = 1011,
    kZoneIdEdit = 1012,
    kTimeZoneList = 1013,
    kSpotEdit = 1014,
    kRevisionList = 1015,
    kMakeMd5Button = 1016,
    kInitButton = 1017,
    kLastDate = 1018,
    kAddressControl = kLastDate,  // the check dialog's address field: the template gives it the same number
    kFtpRootEdit = 1019,
    kCheckButton = 1020,
    kProgramList = 1021,
    kDayOffsetList = 1022,
    kPreviewButton = 1023,  // "Preview..." beside "Generate"
};

}  // namespace quorlin
