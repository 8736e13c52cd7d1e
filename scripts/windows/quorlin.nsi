; The Windows installer of Quorlin. scripts/windows/make-installer.sh runs makensis on it with
;   -DVERSION=<x.y> -DSTAGE=<folder with the programs and their DLLs> -DOUTFILE=<setup .exe>
;   -DICON=<.ico> -DFILELIST=<the Delete and RMDir lines of the staged files, for the uninstaller>
;   -DCHECKLIST=<a QuorlinCheckWritable line per staged file> -DLAUNCHER=<uninstall-launcher .exe>
;   -DCOMPRESSOR=<NSIS compressor, "/SOLID lzma" unless given> [-DSIGN=<command signing "%1">]
;
; It installs for the current user (no administrator needed, and none asked for) or, chosen on
; its first page or with /AllUsers on the command line, for every user of the machine: only then
; does it ask for an administrator, by starting itself again elevated and waiting for that run.
; Silent: /S [/CurrentUser|/AllUsers] [/NoPath] [/D=folder]. Exit status: 0 installed; 1 the
; operator cancelled; 2 a step failed; 3 (EXIT_IN_USE) a program of the installation is running
; or one of its files is in use, and nothing was changed; 4 (EXIT_OTHER_MODE) Quorlin is installed
; for everyone and this run is for the current user alone, and nothing was changed.
;
; Uninstall.exe in the installation is a small launcher (uninstall-launcher.nsi) that runs the real
; uninstaller, uninstall-quorlin.exe, from a temporary folder and waits for it, so that
; "Uninstall.exe /S" returns only once the installation is gone.
; A 64-bit program: the product is 64-bit only, and 64-bit Windows may lack the 32-bit subsystem.
Target amd64-unicode
!ifndef COMPRESSOR
    !define COMPRESSOR "/SOLID lzma"
!endif
SetCompressor ${COMPRESSOR}
!ifdef SIGN
    !finalize '${SIGN}'
    !uninstfinalize '${SIGN}'
!endif

!define PRODUCT "Quorlin"
!define MAKER "Tavicor-ORX"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define USER_ENVIRONMENT "Environment"
!define MACHINE_ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
!define UNINSTALLER "uninstall-quorlin.exe"
!define EXIT_IN_USE 3
!define EXIT_OTHER_MODE 4

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include nsDialogs.nsh
!include WinMessages.nsh

; The user's own rights: an administrator is asked for only for an installation for everyone.
RequestExecutionLevel user
ManifestDPIAware true
AllowSkipFiles off
Name "${PRODUCT} ${VERSION}"
BrandingText "${PRODUCT} ${VERSION}, ${MAKER}"
OutFile "${OUTFILE}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Quorlin.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\user-guide.html"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the user guide"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_COMPONENTSPAGE_NODESC

Var Mode  ; CurrentUser or AllUsers
Var ModeGiven  ; 1 when the command line chose the mode: the page is skipped
Var InstDirGiven  ; 1 when /D= chose the folder
Var ModePage
Var ForMe
Var ForEveryone

Page custom ModePageShow ModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${MAKER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${MAKER}"

; --- Shared by the installer and the uninstaller (un. names the uninstaller's copy) -------------

; Whether every file of folder $0 that this version ships can be opened for writing: a program of
; another installation, or one that holds no marker (an older version of this one), may have them
; loaded.
!macro QuorlinCheckWritable NAME
    ${If} $1 == ""
    ${AndIf} ${FileExists} "$0\${NAME}"
        ClearErrors
        FileOpen $2 "$0\${NAME}" a
        ${If} ${Errors}
            StrCpy $1 "$0\${NAME}"
        ${Else}
            FileClose $2
        ${EndIf}
    ${EndIf}
!macroend

!macro QuorlinShared UN
; Whether this process may write for every user. QUORLIN_SETUP_NOT_ADMIN=1 makes a run that was not
; started elevated by RunElevatedAndQuit take itself for a user without those rights, so that the
; tests under Wine (where everyone is an administrator) go the way a user's run goes.
Function ${UN}IsAdmin  ; -> $0: 1 or 0
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/Elevated" $0
    ${If} ${Errors}
        ReadEnvStr $0 QUORLIN_SETUP_NOT_ADMIN
        ${If} $0 == 1
            StrCpy $0 0
            Return
        ${EndIf}
    ${EndIf}
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        StrCpy $0 1
    ${Else}
        StrCpy $0 0
    ${EndIf}
FunctionEnd

; Starts this program again with the parameters in $1, elevated (ShellExecuteEx "runas", which asks
; for an administrator), waits for it and ends this run with its exit status. Returns only when it
; could not be started (the operator refused the prompt), with the system's error in $0, or when
; this run is itself the elevated one and still has no administrator's rights.
Function ${UN}RunElevatedAndQuit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/Elevated" $0
    ${IfNot} ${Errors}
        StrCpy $0 5  ; ERROR_ACCESS_DENIED
        Return
    ${EndIf}
    StrCpy $1 "/Elevated $1"
    ; SHELLEXECUTEINFOW: cbSize, fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC, hwnd, verb,
    ; file, parameters, directory, nShow, hInstApp, lpIDList, lpClass, hkeyClass, dwHotKey,
    ; hIcon, hProcess.
    System::Call '*(&l4, i 0x140, p $HWNDPARENT, w "runas", w "$EXEPATH", w r1, w "$EXEDIR", i ${SW_SHOWNORMAL}, p, p, p, p, i, p, p) p .r2'
    System::Call 'shell32::ShellExecuteExW(p r2) i .r3 ?e'
    Pop $0
    ${If} $3 == 0
        System::Free $2
        Return
    ${EndIf}
    System::Call '*$2(i, i, p, p, p, p, p, i, p, p, p, p, i, p, p .r4)'
    System::Free $2
    HideWindow
    System::Call 'kernel32::WaitForSingleObject(p r4, i -1)'
    System::Call 'kernel32::GetExitCodeProcess(p r4, *i .r5)'
    System::Call 'kernel32::CloseHandle(p r4)'
    SetErrorLevel $5
    Quit
FunctionEnd

; Whether Quorlin.exe or quorlin-cli.exe of the installation in folder $0 is running: each holds,
; while it runs, a mutex named after its folder (src/app/RunningMarker.cpp builds the same name:
; "Global\Quorlin-", the folder's long path in lower case, backslashes made slashes). A mutex of
; another user's program that this user may not open is there all the same.
Function ${UN}IsRunningIn  ; $0 = folder -> $1: 1 or 0
    Push $2
    Push $3
    Push $4
    StrCpy $1 0
    System::Call 'kernel32::GetLongPathNameW(w r0, w .r2, i ${NSIS_MAX_STRLEN}) i .r3'
    ${If} $3 == 0
        StrCpy $2 $0
    ${EndIf}
    System::Call 'user32::CharLowerW(w r2r2)'
    ${WordReplace} $2 "\" "/" "+" $2
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "Global\${PRODUCT}-$2") p .r3 ?e'
    Pop $4
    ${If} $3 P<> 0
        System::Call 'kernel32::CloseHandle(p r3)'
        StrCpy $1 1
    ${ElseIf} $4 = 5  ; ERROR_ACCESS_DENIED: it is there
        StrCpy $1 1
    ${EndIf}
    Pop $4
    Pop $3
    Pop $2
FunctionEnd

Function ${UN}FileInUseIn  ; $0 = folder -> $1: the first file in use, or ""
    Push $2
    StrCpy $1 ""
    !include "${CHECKLIST}"
    ; The uninstaller is started by Uninstall.exe (or from its own file), which it leaves alone.
    !if "${UN}" == ""
        !insertmacro QuorlinCheckWritable "Uninstall.exe"
        !insertmacro QuorlinCheckWritable "${UNINSTALLER}"
    !endif
    Pop $2
FunctionEnd

; Refuses, before anything is changed, while a program of the installation in $R8 (and, for the
; installer, of the one in $R7) runs or a file of it is in use: interactively with Retry and
; Cancel, silently with the exit status EXIT_IN_USE.
Function ${UN}RefuseWhileInUse
    retry:
    StrCpy $R9 ""
    ${ForEach} $R6 0 1 + 1
        ${If} $R6 == 0
            StrCpy $0 $R8
        ${Else}
            StrCpy $0 $R7
        ${EndIf}
        ${If} $R9 == ""
        ${AndIf} $0 != ""
        ${AndIf} ${FileExists} "$0\*.*"
            Call ${UN}IsRunningIn
            ${If} $1 == 1
                StrCpy $R9 "Quorlin is running from $0."
                StrCpy $R4 "Close Quorlin and quorlin-cli, then choose Retry."
            ${Else}
                Call ${UN}FileInUseIn
                ${If} $1 != ""
                    StrCpy $R9 "$1 is in use."
                    StrCpy $R4 "Close the program that uses it (an older Quorlin, say), then choose Retry."
                ${EndIf}
            ${EndIf}
        ${EndIf}
    ${Next}
    ${If} $R9 != ""
        DetailPrint "$R9 Nothing was changed."
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R9$\r$\n$\r$\n$R4 Nothing has been changed." /SD IDCANCEL IDRETRY retry
        SetErrorLevel ${EXIT_IN_USE}
        Quit
    ${EndIf}
FunctionEnd

; The folder of quorlin-cli.exe in the PATH of the mode's environment: the user's, or the machine's
; for everyone. A PATH longer than this installer can hold whole is left as it is, never cut.
Function ${UN}PathKey  ; -> $3: the registry root is SHCTX; $3 the key
    ${If} $Mode == AllUsers
        StrCpy $3 "${MACHINE_ENVIRONMENT}"
    ${Else}
        StrCpy $3 "${USER_ENVIRONMENT}"
    ${EndIf}
FunctionEnd

!if "${UN}" == "un."
Function ${UN}RemoveFromPath  ; $INSTDIR's entries go, the others stay in their order
    Call ${UN}PathKey
    ReadRegStr $4 SHCTX $3 "Path"
    StrLen $5 $4
    IntOp $5 $5 + 2
    ${If} $5 >= ${NSIS_MAX_STRLEN}
        DetailPrint "The PATH is too long to change here: $INSTDIR stays in it."
        Return
    ${EndIf}
    ${WordReplace} ";$4;" ";$INSTDIR;" ";" "+" $4
    ${WordReplace} "$4" ";$INSTDIR\;" ";" "+" $4
    ${WordReplace} "$4" ";;" ";" "+" $4
    StrCpy $4 $4 "" 1  ; the leading ";"
    StrCpy $4 $4 -1  ; the closing ";"
    ${If} $4 == ""
        DeleteRegValue SHCTX $3 "Path"
    ${Else}
        WriteRegExpandStr SHCTX $3 "Path" $4
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd
!endif

; The mode's shell folders and registry root.
Function ${UN}ApplyMode
    ${If} $Mode == AllUsers
        SetShellVarContext all
    ${Else}
        SetShellVarContext current
    ${EndIf}
FunctionEnd
!macroend
!insertmacro QuorlinShared ""
!insertmacro QuorlinShared "un."

; --- The installer ------------------------------------------------------------------------------

; Where an installation of that mode is registered, or "".
Function RegisteredLocation  ; $0 = AllUsers or CurrentUser -> $1
    ${If} $0 == AllUsers
        ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${Else}
        ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${EndIf}
FunctionEnd

Function DefaultFolder
    ${If} $InstDirGiven == 1
        Return
    ${EndIf}
    StrCpy $0 $Mode
    Call RegisteredLocation
    ${If} $1 != ""
        StrCpy $INSTDIR $1  ; an upgrade goes where the installed version is
    ${ElseIf} $Mode == AllUsers
        StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${Else}
        GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB}  ; FOLDERID_UserProgramFiles
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
        ${EndIf}
        StrCpy $INSTDIR "$INSTDIR\${PRODUCT}"
    ${EndIf}
FunctionEnd

; An installation for the current user alone while Quorlin is installed for everyone would be a
; second entry in "Apps and features" and a second Start menu folder: it is refused, interactively
; with a message (and the mode page again), silently with EXIT_OTHER_MODE.
Function RefuseSecondInstallation  ; -> $0: 1 when refused
    StrCpy $0 0
    ${If} $Mode == CurrentUser
        Push $1
        StrCpy $0 AllUsers
        Call RegisteredLocation
        StrCpy $0 0
        ${If} $1 != ""
            MessageBox MB_OK|MB_ICONSTOP "Quorlin is installed for everyone on this computer, in $1.$\r$\n$\r$\nInstall it for everyone to upgrade that installation, or uninstall it first." /SD IDOK
            StrCpy $0 1
        ${EndIf}
        Pop $1
    ${EndIf}
FunctionEnd

; For everyone needs an administrator: a run without one starts itself again elevated, for
; everyone, and ends with that run's exit status. When that cannot be (the prompt was refused) it
; says so and returns $0 = 1.
Function ElevateForEveryone
    StrCpy $0 0
    ${If} $Mode == AllUsers
        Call IsAdmin
        ${If} $0 == 0
            ${GetParameters} $1
            StrCpy $1 "/AllUsers $1"
            Call RunElevatedAndQuit
            MessageBox MB_OK|MB_ICONSTOP "Installing Quorlin for everyone needs an administrator's consent (error $0)." /SD IDOK
            StrCpy $0 1
            Return
        ${EndIf}
        StrCpy $0 0
    ${EndIf}
FunctionEnd


Function ModePageShow
    ${If} $ModeGiven == 1
    ${OrIf} ${Silent}
        Abort  ; the command line chose
    ${EndIf}
    !insertmacro MUI_HEADER_TEXT "Choose Installation Options" "Who should this application be installed for?"
    nsDialogs::Create 1018
    Pop $ModePage
    ${NSD_CreateLabel} 0 0 100% 24u "Please select whether you wish to make this software available to all users or just yourself."
    Pop $0
    ${NSD_CreateRadioButton} 10u 30u 100% 12u "&Anyone who uses this computer (all users; asks for an administrator)"
    Pop $ForEveryone
    ${NSD_CreateRadioButton} 10u 46u 100% 12u "Only for &me"
    Pop $ForMe
    ${If} $Mode == AllUsers
        ${NSD_Check} $ForEveryone
    ${Else}
        ${NSD_Check} $ForMe
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ModePageLeave
    ${NSD_GetState} $ForEveryone $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $Mode AllUsers
    ${Else}
        StrCpy $Mode CurrentUser
    ${EndIf}
    Call RefuseSecondInstallation
    ${If} $0 == 1
        Abort  ; back to the choice
    ${EndIf}
    Call ElevateForEveryone
    ${If} $0 == 1
        Abort  ; the choice again
    ${EndIf}
    Call ApplyMode
    Call DefaultFolder
FunctionEnd

; The installed version is removed by its own uninstaller, which knows its files: a file that the
; new version no longer ships does not stay behind. An installation of this user alone is removed
; the same way when Quorlin is now installed for everyone: there is one installation at a time.
; The uninstallers leave the settings, so the new version finds them.
Function RemoveInstallation  ; $0 = folder, $1 = its mode
    ${If} $0 == ""
        Return
    ${EndIf}
    ${IfNot} ${FileExists} "$0\Uninstall.exe"
    ${AndIfNot} ${FileExists} "$0\${UNINSTALLER}"
        Return
    ${EndIf}
    DetailPrint "Removing the installed version in $0"
    ; Its uninstaller itself, run in place ("_?="), which waits for it: not Uninstall.exe, whose
    ; clean-up after it has ended would race with the files written next. A version before the
    ; launcher has its uninstaller as Uninstall.exe.
    StrCpy $3 "Uninstall.exe"
    ${If} ${FileExists} "$0\${UNINSTALLER}"
        StrCpy $3 "${UNINSTALLER}"
    ${EndIf}
    ExecWait '"$0\$3" /S /$1 _?=$0' $2
    ${If} $2 == 0
        Delete "$0\${UNINSTALLER}"
        Delete "$0\Uninstall.exe"
        RMDir "$0"
    ${EndIf}
    ${If} $2 != 0
        DetailPrint "The uninstaller in $0 ended with status $2."
        MessageBox MB_OK|MB_ICONSTOP "The installed version in $0 could not be removed (status $2)." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd

Section "Quorlin" SecMain
    SectionIn RO
    Call RefuseSecondInstallation
    ${If} $0 == 1
        SetErrorLevel ${EXIT_OTHER_MODE}
        Quit
    ${EndIf}
    ; Nothing is removed or written before it is certain that the new files can be written.
    StrCpy $R8 $INSTDIR
    StrCpy $0 $Mode
    Call RegisteredLocation
    StrCpy $R7 $1
    StrCpy $R5 ""
    ${If} $Mode == AllUsers
        ReadRegStr $R5 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${EndIf}
    Call RefuseWhileInUse
    ${If} $R5 != ""
        StrCpy $R8 $R5
        StrCpy $R7 ""
        Call RefuseWhileInUse
    ${EndIf}
    ClearErrors
    CreateDirectory "$INSTDIR"
    FileOpen $0 "$INSTDIR\.quorlin-setup-check.tmp" w
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "Quorlin cannot be installed in $INSTDIR: the folder cannot be written. Nothing has been changed." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    FileClose $0
    Delete "$INSTDIR\.quorlin-setup-check.tmp"

    ${If} $R5 != ""
        ; Moved: the current user's own installation goes, the settings stay.
        SetShellVarContext current
        StrCpy $0 $R5
        StrCpy $1 CurrentUser
        Call RemoveInstallation
        Call ApplyMode
    ${EndIf}
    StrCpy $0 $Mode
    Call RegisteredLocation
    StrCpy $0 $1
    StrCpy $1 $Mode
    Call RemoveInstallation

    SetOutPath "$INSTDIR"
    ; The folder holds only what this installer puts there; the uninstaller removes just that.
    File /r "${STAGE}/*.*"
    ; The uninstaller first: a folder with it is an installation, whose Uninstall.exe the last
    ; uninstall's clean-up leaves alone.
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    File "/oname=Uninstall.exe" "${LAUNCHER}"

    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\Quorlin.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} user guide.lnk" "$INSTDIR\user-guide.html"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\Uninstall.exe"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Quorlin.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$Mode"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$Mode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /$Mode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Add quorlin-cli to the PATH" SecPath
    Call PathKey
    ReadRegStr $4 SHCTX $3 "Path"
    StrLen $5 $4
    StrLen $6 $INSTDIR
    IntOp $5 $5 + $6
    IntOp $5 $5 + 2
    ${If} $5 >= ${NSIS_MAX_STRLEN}
        DetailPrint "The PATH is too long to change here: $INSTDIR is not added."
        Return
    ${EndIf}
    ClearErrors
    ${WordFind} ";$4;" ";$INSTDIR;" "E+1{" $0
    ${If} ${Errors}  ; not in it yet
        ${If} $4 == ""
            StrCpy $4 $INSTDIR
        ${Else}
            StrCpy $4 "$4;$INSTDIR"
        ${EndIf}
        WriteRegExpandStr SHCTX $3 "Path" $4
        SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "PathAdded" 1
SectionEnd

Function .onInit
    SetRegView 64
    StrCpy $InstDirGiven 0
    ${If} $INSTDIR != ""
        StrCpy $InstDirGiven 1
    ${EndIf}
    ${GetParameters} $R0
    StrCpy $ModeGiven 0
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R1
    ${IfNot} ${Errors}
        StrCpy $Mode AllUsers
        StrCpy $ModeGiven 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/CurrentUser" $R1
    ${IfNot} ${Errors}
        StrCpy $Mode CurrentUser
        StrCpy $ModeGiven 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/NoPath" $R1
    ${IfNot} ${Errors}
        SectionSetFlags ${SecPath} 0
    ${EndIf}
    ${If} $ModeGiven == 0
        ; Where Quorlin is installed for everyone, the page starts there.
        StrCpy $0 AllUsers
        Call RegisteredLocation
        ${If} $1 != ""
            StrCpy $Mode AllUsers
        ${Else}
            StrCpy $Mode CurrentUser
        ${EndIf}
    ${EndIf}
    ${If} ${Silent}
    ${OrIf} $ModeGiven == 1
        Call RefuseSecondInstallation
        ${If} $0 == 1
            SetErrorLevel ${EXIT_OTHER_MODE}
            Quit
        ${EndIf}
        Call ElevateForEveryone
        ${If} $0 == 1
            SetErrorLevel 1
            Quit
        ${EndIf}
    ${EndIf}
    Call ApplyMode
    Call DefaultFolder
FunctionEnd

; --- The uninstaller ----------------------------------------------------------------------------

Function un.onInit
    SetRegView 64
    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/AllUsers" $R1
    ${If} ${Errors}
        ; Not said: the mode of the installation this uninstaller belongs to.
        ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
        ${If} $R1 == $INSTDIR
            StrCpy $Mode AllUsers
        ${Else}
            StrCpy $Mode CurrentUser
        ${EndIf}
        ClearErrors
        ${GetOptions} $R0 "/CurrentUser" $R1
        ${IfNot} ${Errors}
            StrCpy $Mode CurrentUser
        ${EndIf}
    ${Else}
        StrCpy $Mode AllUsers
    ${EndIf}
    ${If} $Mode == AllUsers
        Call un.IsAdmin
        ${If} $0 == 0
            ; The command line that NSIS hands on ends before "_?=": the elevated run is to work in
            ; place as this one does, and so to be waited for.
            StrCpy $1 "/AllUsers $R0 _?=$INSTDIR"
            Call un.RunElevatedAndQuit
            MessageBox MB_OK|MB_ICONSTOP "Uninstalling Quorlin for everyone needs an administrator's consent (error $0)." /SD IDOK
            SetErrorLevel 1
            Quit
        ${EndIf}
    ${EndIf}
    Call un.ApplyMode
    StrCpy $R8 $INSTDIR
    StrCpy $R7 ""
    Call un.RefuseWhileInUse
FunctionEnd

Section "Uninstall"
    ; The operator's settings under HKCU\Software\${MAKER} stay: a reinstall finds them again.
    !include "${FILELIST}"
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Uninstall.exe is running while it waits for this uninstaller; it takes itself out after.
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} user guide.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "PathAdded"
    ${If} $0 == 1
        Call un.RemoveFromPath
    ${EndIf}
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
