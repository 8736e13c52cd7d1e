; Uninstall.exe of an installation of Quorlin: it runs the real uninstaller (uninstall-quorlin.exe
; beside it, which quorlin.nsi writes) from a temporary copy and waits for it, then takes itself out
; of the folder, so that "Uninstall.exe /S" returns only once the installation is gone, with the
; uninstaller's exit status. An uninstaller of NSIS's own kind started without "_?=" copies itself
; away, starts the copy and returns at once, while its files are still there.
; scripts/windows/make-installer.sh runs makensis on it with
;   -DVERSION=<x.y> -DOUTFILE=<.exe> -DICON=<.ico> [-DSIGN=<command signing "%1">]
Target amd64-unicode
SetCompressor zlib
!ifdef SIGN
    !finalize '${SIGN}'
!endif
!define UNINSTALLER "uninstall-quorlin.exe"

!include LogicLib.nsh
!include FileFunc.nsh
!include StrFunc.nsh
!include WordFunc.nsh
${StrStr}

; The uninstaller asks for an administrator itself, when the installation is for everyone.
RequestExecutionLevel user
SilentInstall silent
Name "Quorlin"
OutFile "${OUTFILE}"
Icon "${ICON}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Quorlin"
VIAddVersionKey "CompanyName" "Tavicor-ORX"
VIAddVersionKey "FileDescription" "Quorlin uninstaller"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Tavicor-ORX"

; How it takes itself out: a program cannot delete its own file while it runs, but on Windows it may
; move it within its volume, and it goes at once. Where that fails (Wine, or a temporary folder on
; another volume) a copy of this program in the temporary folder waits for it to end and then
; removes it and the folder: /RemoveAfter=<process id> <folder>.
Function RemoveAfterExit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/RemoveAfter=" $1
    ${If} ${Errors}
        Return
    ${EndIf}
    ${WordFind} $1 " " "+1{" $2  ; the process
    ${WordFind} $1 " " "+1}" $3  ; the folder
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r2) p .r4'
    ${If} $4 P<> 0
        System::Call 'kernel32::WaitForSingleObject(p r4, i 30000)'
        System::Call 'kernel32::CloseHandle(p r4)'
    ${EndIf}
    ; A new installation in the folder meanwhile has its uninstaller: its Uninstall.exe stays.
    ${IfNot} ${FileExists} "$3\${UNINSTALLER}"
        Delete "$3\Uninstall.exe"
        RMDir "$3"
    ${EndIf}
    Delete /REBOOTOK "$EXEPATH"
    Quit
FunctionEnd

Function .onInit
    Call RemoveAfterExit
FunctionEnd

Section
    ${GetParameters} $0
    ; "_?=" (how an installer runs an uninstaller in place and waits) would end the parameters
    ; given below; this launcher always waits.
    ${StrStr} $1 $0 "_?="
    ${If} $1 != ""
        StrLen $2 $1
        StrLen $3 $0
        IntOp $3 $3 - $2
        StrCpy $0 $0 $3
    ${EndIf}
    InitPluginsDir
    ClearErrors
    CopyFiles /SILENT "$EXEDIR\${UNINSTALLER}" "$PLUGINSDIR\${UNINSTALLER}"
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "$EXEDIR\${UNINSTALLER} is missing: Quorlin cannot be uninstalled from here." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    ClearErrors
    ExecWait '"$PLUGINSDIR\${UNINSTALLER}" $0 _?=$EXEDIR' $1
    ${If} ${Errors}
        SetErrorLevel 2
        Quit
    ${EndIf}
    ${IfNot} ${FileExists} "$EXEDIR\${UNINSTALLER}"
        ; Uninstalled: this program is all that is left of the folder.
        ClearErrors
        Rename "$EXEPATH" "$PLUGINSDIR\Uninstall.exe"
        ${If} ${Errors}
            System::Call 'kernel32::GetCurrentProcessId() i .r2'
            GetTempFileName $3
            Delete $3
            StrCpy $3 "$3.exe"
            CopyFiles /SILENT "$EXEPATH" $3
            Exec '"$3" /RemoveAfter=$2 $EXEDIR'
        ${Else}
            RMDir "$EXEDIR"
        ${EndIf}
    ${EndIf}
    SetErrorLevel $1
SectionEnd
