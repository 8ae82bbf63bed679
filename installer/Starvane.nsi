; The Starvane installer: a per-user install (no administrator rights) into
; %LOCALAPPDATA%\Programs\Starvane, the install-folder key, optionally the active screen saver,
; Start-menu entries and an Apps & Features entry; and its uninstaller, which takes all of it away
; again and gives back the screen saver that was active before.
;
; Before either touches a file, the running savers of the install folder are ended (close-savers,
; carried inside). What is still in use is replaced or removed at the next start of Windows; the
; user is told so, and a silent run ends with exit code 3010 (ERROR_SUCCESS_REBOOT_REQUIRED).
; Windows registers that only for administrators: for anyone else such a file stays as it is, the
; user is told to close what uses it and run setup again, and a silent run ends with exit code 2.
;
; Defined by the build (makensis -D...): VERSION, OUTFILE, ICON, FILES (install commands),
; UNFILES (uninstall commands), SHIPPED (the IsShipped tests), CLOSER (close-savers.exe).
; Command line: /S silent, /NOACTIVE do not make Starvane the active screen saver, /D=folder.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
; The installer holds no build times: the same files give the same installer (installed files
; get the time they are written).
SetDateSave off

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Starvane"
!define COMPANY "Korvath"
!define PRODUCT_KEY "Software\Korvath\Starvane Nimbus"
!define COMPANY_KEY "Software\Korvath"
!define UNINST_LIST "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINST_KEY "${UNINST_LIST}\Starvane"
!define DESKTOP_KEY "Control Panel\Desktop"
!define MENU_FOLDER "$SMPROGRAMS\Starvane"
; The files this install put into its folder, one value each (the name relative to the folder):
; what the next version's setup removes when it no longer ships a file.
!define FILES_KEY "${UNINST_KEY}\Files"
!define REBOOT_EXIT_CODE 3010
!define LEFT_IN_USE_EXIT_CODE 2
!define MOVEFILE_REPLACE_EXISTING 1
!define MOVEFILE_DELAY_UNTIL_REBOOT 4
!define WC_NO_BEST_FIT_CHARS 0x400

; What AtNextStart registers (TO empty: removal), whether it could (1 or 0), and how many files
; it could not register.
Var NextStartFrom
Var NextStartTo
Var NextStartDone
Var LeftInUse

; Removes a file; one in use is removed at the next start (UN: "un." in the uninstaller).
!macro SV_DELETE UN PATH
  ClearErrors
  Delete "${PATH}"
  ${If} ${Errors}
    StrCpy $NextStartFrom "${PATH}"
    StrCpy $NextStartTo ""
    Call ${UN}AtNextStart
  ${EndIf}
!macroend

; Removes a folder when it is empty; when files of it wait for the next start, it goes then too.
!macro SV_RMDIR UN PATH
  ClearErrors
  RMDir "${PATH}"
  ${If} ${Errors}
  ${AndIf} ${RebootFlag}
    StrCpy $NextStartFrom "${PATH}"
    StrCpy $NextStartTo ""
    Call ${UN}AtNextStart
  ${EndIf}
!macroend

; One file of the install folder (into $OUTDIR; RELATIVE: its name in the install folder). A file
; still in use after the savers were ended cannot be overwritten: the new one is written beside it
; and takes its place at the next start.
!macro SV_FILE SOURCE NAME RELATIVE
  WriteRegStr HKCU "${FILES_KEY}" "${RELATIVE}" ""
  SetOverwrite try
  ClearErrors
  File "/oname=$OUTDIR\${NAME}" "${SOURCE}"
  ${If} ${Errors}
    SetOverwrite on
    File "/oname=$OUTDIR\${NAME}.new" "${SOURCE}"
    StrCpy $NextStartFrom "$OUTDIR\${NAME}.new"
    StrCpy $NextStartTo "$OUTDIR\${NAME}"
    Call AtNextStart
    ${If} $NextStartDone != 1
      Delete "$OUTDIR\${NAME}.new"  ; of no use: the file in use stays as it is
    ${EndIf}
  ${EndIf}
  SetOverwrite on
!macroend

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Starvane"
; An upgrade goes where the installer put the first install (not into a folder set up by hand).
InstallDirRegKey HKCU "${UNINST_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${COMPANY}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Starvane" SecFiles
  SectionIn RO
  SetShellVarContext current

  ; The uninstaller removes the Programs folder and the list of uninstall entries only when this
  ; install made them (an upgrade keeps what the first install found).
  ${IfNot} ${FileExists} "$LOCALAPPDATA\Programs\*.*"
    StrCpy $R9 1
  ${Else}
    ReadRegDWORD $R9 HKCU "${UNINST_KEY}" "MadeProgramsFolder"
  ${EndIf}
  StrCpy $R8 0
  ReadRegDWORD $R8 HKCU "${UNINST_KEY}" "MadeUninstallList"
  ${If} $R8 != 1
    ClearErrors
    EnumRegKey $0 HKCU "${UNINST_LIST}" 0
    ${If} ${Errors}
      StrCpy $R8 1
    ${EndIf}
  ${EndIf}

  Call CloseRunningSavers
  Call RemoveFilesNoLongerShipped
  ; Every file of the install folder, by name: the uninstaller removes these and nothing else.
  DeleteRegKey HKCU "${FILES_KEY}"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "${PRODUCT_KEY}" "" "$INSTDIR"

  CreateDirectory "${MENU_FOLDER}"
  Call ShortcutFolder
  CreateShortCut "${MENU_FOLDER}\Starvane settings.lnk" "$0\Starvane.scr" "/c" \
    "$INSTDIR\Starvane.scr" 0
  CreateShortCut "${MENU_FOLDER}\Uninstall Starvane.lnk" "$0\uninstall.exe"

  WriteRegStr HKCU "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINST_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKCU "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\Starvane.scr"
  WriteRegStr HKCU "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINST_KEY}" "NoRepair" 1
  ${If} $R9 == 1
    WriteRegDWORD HKCU "${UNINST_KEY}" "MadeProgramsFolder" 1
  ${EndIf}
  ${If} $R8 == 1
    WriteRegDWORD HKCU "${UNINST_KEY}" "MadeUninstallList" 1
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

Section "Make Starvane the active screen saver" SecActive
  SetShellVarContext current
  ; Remember the saver that was active before, unless that is already this one (an upgrade
  ; keeps what the first install remembered).
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  Call IsThisSaver
  Pop $1
  ${If} $1 != 1
    WriteRegDWORD HKCU "${UNINST_KEY}" "PreviousRecorded" 1
    ClearErrors
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${IfNot} ${Errors}
      WriteRegStr HKCU "${UNINST_KEY}" "PreviousScreenSaver" "$0"
    ${Else}
      DeleteRegValue HKCU "${UNINST_KEY}" "PreviousScreenSaver"
    ${EndIf}
    ClearErrors
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${IfNot} ${Errors}
      WriteRegStr HKCU "${UNINST_KEY}" "PreviousScreenSaveActive" "$0"
    ${Else}
      DeleteRegValue HKCU "${UNINST_KEY}" "PreviousScreenSaveActive"
    ${EndIf}
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$INSTDIR\Starvane.scr"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
SectionEnd

; Registers $NextStartFrom to be renamed to $NextStartTo (or removed, with no $NextStartTo) when
; Windows starts next. MoveFileEx does that for administrators only; without the rights nothing
; is registered, and the file is counted as left in use (NSIS's own reboot-ok forms would report
; it as registered all the same).
!macro AT_NEXT_START un
Function ${un}AtNextStart
  ${If} $NextStartTo == ""
    System::Call 'kernel32::MoveFileExW(w "$NextStartFrom", p 0, i ${MOVEFILE_DELAY_UNTIL_REBOOT}) i .s'
  ${Else}
    System::Call 'kernel32::MoveFileExW(w "$NextStartFrom", w "$NextStartTo", i ${MOVEFILE_DELAY_UNTIL_REBOOT}|${MOVEFILE_REPLACE_EXISTING}) i .s'
  ${EndIf}
  Pop $NextStartDone
  ${If} $NextStartDone != 0
    StrCpy $NextStartDone 1
    SetRebootFlag true
    DetailPrint "In use, done at the next start: $NextStartFrom"
  ${Else}
    IntOp $LeftInUse $LeftInUse + 1
    DetailPrint "In use, left as it is: $NextStartFrom"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro AT_NEXT_START ""
!insertmacro AT_NEXT_START "un."

; Tells the user when something waits for the next start or could not be done at all; a silent
; run says it by its exit code.
!macro TELL_REBOOT un
Function ${un}TellReboot
  ${If} $LeftInUse > 0
    SetErrorLevel ${LEFT_IN_USE_EXIT_CODE}
    MessageBox MB_OK|MB_ICONEXCLAMATION \
      "Some files of Starvane in $INSTDIR are in use by another program and could not be replaced or removed. Close that program and run this again." \
      /SD IDOK
    Return
  ${EndIf}
  ${If} ${RebootFlag}
    SetErrorLevel ${REBOOT_EXIT_CODE}
    MessageBox MB_OK|MB_ICONINFORMATION \
      "Some files of Starvane were in use. They will be replaced or removed when Windows starts next." \
      /SD IDOK
  ${EndIf}
FunctionEnd
!macroend
!insertmacro TELL_REBOOT ""
!insertmacro TELL_REBOOT "un."

; Ends the savers that run from the install folder (the saver, a preview, the settings dialog) and
; waits for them, so that no file of the folder is held by them.
!macro CLOSE_RUNNING_SAVERS un
Function ${un}CloseRunningSavers
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    Return
  ${EndIf}
  InitPluginsDir
  File "/oname=$PLUGINSDIR\close-savers.exe" "${CLOSER}"
  DetailPrint "Ending Starvane where it runs..."
  ExecWait '"$PLUGINSDIR\close-savers.exe" "$INSTDIR"' $0
  ${If} $0 != 0
    DetailPrint "Starvane programs still run ($0): their files are handled at the next start."
  ${EndIf}
  Delete "$PLUGINSDIR\close-savers.exe"
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_SAVERS ""
!insertmacro CLOSE_RUNNING_SAVERS "un."

; $0: a file of the installed version, relative to the install folder. Pushes 1 when this version
; ships it too (names compare without regard to case, as the file system does).
Function IsShipped
  !include "${SHIPPED}"
  Push 0
  Return
  shipped:
  Push 1
FunctionEnd

; An upgrade: the files of the installed version (the names its setup recorded) that this version
; no longer ships are removed, with their folder when that is left empty. Only plain relative
; names inside the install folder are taken from the record.
Function RemoveFilesNoLongerShipped
  StrCpy $1 0
  ${Do}
    ClearErrors
    EnumRegValue $0 HKCU "${FILES_KEY}" $1
    ${If} ${Errors}
    ${OrIf} $0 == ""
      ${Break}
    ${EndIf}
    IntOp $1 $1 + 1
    Call IsSafeRelativeName
    Pop $2
    ${If} $2 != 1
      ${Continue}
    ${EndIf}
    Call IsShipped
    Pop $2
    ${If} $2 != 1
      !insertmacro SV_DELETE "" "$INSTDIR\$0"
      DetailPrint "Removed, no longer part of Starvane: $0"
      ${GetParent} "$0" $3
      ${If} $3 != ""
        RMDir "$INSTDIR\$3"
      ${EndIf}
    ${EndIf}
  ${Loop}
FunctionEnd

; $0: a name from the file list. Pushes 1 for a relative name inside the install folder: no drive,
; no leading separator, no "..", no wildcard.
Function IsSafeRelativeName
  StrCpy $4 $0 1
  ${If} $4 == "\"
  ${OrIf} $4 == "/"
    Push 0
    Return
  ${EndIf}
  StrLen $5 $0
  StrCpy $6 0
  ${DoWhile} $6 < $5
    StrCpy $4 $0 1 $6
    ${If} $4 == ":"
    ${OrIf} $4 == "*"
    ${OrIf} $4 == "?"
    ${OrIf} $4 == '"'
    ${OrIf} $4 == "<"
    ${OrIf} $4 == ">"
    ${OrIf} $4 == "|"
      Push 0
      Return
    ${EndIf}
    StrCpy $4 $0 2 $6
    ${If} $4 == ".."
      Push 0
      Return
    ${EndIf}
    IntOp $6 $6 + 1
  ${Loop}
  Push 1
FunctionEnd

Function .onInstSuccess
  Call TellReboot
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecFiles} "The screen saver and its data."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecActive} "Starvane starts when the computer is idle."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/NOACTIVE" $R1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecActive} 0
  ${EndIf}
FunctionEnd

; $0: the install folder as the shortcuts name it. Some shortcut writers (Wine's, older Windows)
; keep the target in the ANSI code page only: a folder with letters that the code page lacks is
; given by its short form there, which every writer keeps.
Function ShortcutFolder
  StrCpy $0 "$INSTDIR"
  StrCpy $1 0
  System::Call 'kernel32::WideCharToMultiByte(i 0, i ${WC_NO_BEST_FIT_CHARS}, w r0, i -1, p 0, i 0, p 0, *i r1r1) i .r2'
  ${If} $1 != 0
    GetFullPathName /SHORT $2 "$INSTDIR"
    ${If} $2 != ""
      StrCpy $0 $2
    ${EndIf}
  ${EndIf}
FunctionEnd

; $0: a SCRNSAVE.EXE value. Pushes 1 when it names this install's saver (long or short form).
!macro IS_THIS_SAVER un
Function ${un}IsThisSaver
  ${If} $0 == ""
    Push 0
    Return
  ${EndIf}
  ${If} $0 == "$INSTDIR\Starvane.scr"
    Push 1
    Return
  ${EndIf}
  GetFullPathName /SHORT $2 "$0"
  GetFullPathName /SHORT $3 "$INSTDIR\Starvane.scr"
  ${If} $2 != ""
  ${AndIf} $2 == $3
    Push 1
    Return
  ${EndIf}
  Push 0
FunctionEnd
!macroend
!insertmacro IS_THIS_SAVER ""
!insertmacro IS_THIS_SAVER "un."

Section "Uninstall"
  SetShellVarContext current
  Call un.CloseRunningSavers

  ; Give back the saver that was active before, when this one is still the active one.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  Call un.IsThisSaver
  Pop $1
  ${If} $1 == 1
    ReadRegDWORD $1 HKCU "${UNINST_KEY}" "PreviousRecorded"
    ClearErrors
    ReadRegStr $0 HKCU "${UNINST_KEY}" "PreviousScreenSaver"
    ${If} $1 == 1
    ${AndIfNot} ${Errors}
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$0"
    ${Else}
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${EndIf}
    ${If} $1 == 1
      ClearErrors
      ReadRegStr $0 HKCU "${UNINST_KEY}" "PreviousScreenSaveActive"
      ${IfNot} ${Errors}
        WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "$0"
      ${Else}
        DeleteRegValue HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
      ${EndIf}
    ${EndIf}
  ${EndIf}

  !include "${UNFILES}"
  !insertmacro SV_DELETE "un." "$INSTDIR\log.htm"
  ; A file that stays in use and could not be registered for removal keeps the uninstaller, its
  ; Start-menu link and its Apps & Features entry with it: it can be run again once the program
  ; that holds the file has ended.
  ${If} $LeftInUse > 0
    Return
  ${EndIf}
  ; Run in place (_?=), the uninstaller cannot remove itself: whoever ran it so removes it and
  ; the folder, as with every NSIS uninstaller.
  ${If} $EXEDIR == $INSTDIR
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
  ${Else}
    !insertmacro SV_DELETE "un." "$INSTDIR\uninstall.exe"
    !insertmacro SV_RMDIR "un." "$INSTDIR"
  ${EndIf}
  ReadRegDWORD $1 HKCU "${UNINST_KEY}" "MadeProgramsFolder"
  ${If} $1 == 1
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}

  Delete "${MENU_FOLDER}\Starvane settings.lnk"
  Delete "${MENU_FOLDER}\Uninstall Starvane.lnk"
  RMDir "${MENU_FOLDER}"

  DeleteRegKey HKCU "${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKCU "${COMPANY_KEY}"
  ReadRegDWORD $1 HKCU "${UNINST_KEY}" "MadeUninstallList"
  DeleteRegKey HKCU "${UNINST_KEY}"
  ${If} $1 == 1
    DeleteRegKey /ifempty HKCU "${UNINST_LIST}"
  ${EndIf}
SectionEnd

; The uninstaller runs from a copy of itself in the temporary folder (so that it can remove the
; original), and a running program cannot delete itself: a command started here removes the copy
; and its folder once it has ended. Only that file and that folder, only when it is such a copy.
Function un.onUninstSuccess
  Call un.TellReboot
  ${GetFileName} "$EXEDIR" $0
  StrCpy $0 $0 4
  ${GetParent} "$EXEDIR" $1
  GetFullPathName /SHORT $1 "$1"
  GetFullPathName /SHORT $2 "$TEMP"
  ${If} $0 == "~nsu"
  ${AndIf} $1 == $2
  ${AndIf} $EXEDIR != $INSTDIR
    SetOutPath "$TEMP"  ; not the folder to be removed
    Exec '"$SYSDIR\cmd.exe" /c ping -n 3 127.0.0.1 >nul & del /f /q "$EXEPATH" & rmdir "$EXEDIR"'
  ${EndIf}
FunctionEnd
