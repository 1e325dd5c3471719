; The Windows setup program: installs the screen saver for the current user
; alone (no administrator rights), makes it the user's screen saver, adds
; two Start-menu entries and an uninstaller that Windows lists among the
; installed programs; on request, the bells all day, started with the
; user's session. In Russian or English, by the system's language.
;
;   makensis -DVERSION=1.1.0.14 -DSTAGE=<folder with shipclock.scr and sound\>
;            -DICON=<icon> -DOUTFILE=<setup program> windows-setup.nsi
;
; /S installs and uninstalls without a question; with /S, /ALLDAY turns the
; bells all day on. An install over one with the bells all day keeps them.

!ifndef VERSION | STAGE | ICON | OUTFILE
  !error "VERSION, STAGE, ICON and OUTFILE must be defined"
!endif

Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include WinMessages.nsh

!define PROGRAM "shipclock.scr"
; The Start-menu entries start this copy of the program: Windows starts a
; .scr file through its file type, which drops the entry's own arguments.
!define LAUNCHER "shipclock.exe"
!define UNINSTALLER "uninstall.exe"
; sound\1.wav to sound\9.wav
!define BELL_FILES 9
!define PUBLISHER "shipclock developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\shipclock"
!define SETTINGS_KEY "Software\shipclock"
!define DESKTOP_KEY "Control Panel\Desktop"
; What the user's screen saver was before, kept in the uninstall entry.
!define EARLIER_SAVER "EarlierScreenSaver"
!define EARLIER_ACTIVE "EarlierScreenSaveActive"
; The bells all day: the program the session starts with /bells, the
; session's entry for it, and the class of the window the running one waits
; in (the program's own name for it), which ends it on WM_CLOSE.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "shipclock"
!define RINGER_CLASS "shipclock bells"
; How long the bells all day are given to end.
!define RINGER_WAIT_TENTHS 50
; How long a silent setup waits for a running clock to end.
!define CLOCK_WAIT_SECONDS 10
; The exit code of a setup that found the clock running and changed nothing.
!define EXIT_CLOCK_RUNNING 3

OutFile "${OUTFILE}"
Name "$(ProductName)"
; No space in the folder's own name: the screen saver's path is kept in the
; registry unquoted, and Windows starts it from there.
InstallDir "$LOCALAPPDATA\Programs\shipclock"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
; One choice: the bells all day.
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English for every language but Russian.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

!define NAME_EN "Ship Clock"
!define NAME_RU "Морские часы"
!define SETTINGS_EN "Ship Clock settings"
!define SETTINGS_RU "Настройки морских часов"
LangString ProductName ${LANG_ENGLISH} "${NAME_EN}"
LangString ProductName ${LANG_RUSSIAN} "${NAME_RU}"
LangString SettingsEntry ${LANG_ENGLISH} "${SETTINGS_EN}"
LangString SettingsEntry ${LANG_RUSSIAN} "${SETTINGS_RU}"
LangString ClockRunning ${LANG_ENGLISH} "Ship Clock is running. Close it, then try again."
LangString ClockRunning ${LANG_RUSSIAN} "Морские часы сейчас открыты. Закройте их и попробуйте снова."
LangString AllDayEntry ${LANG_ENGLISH} "Strike the bells all day"
LangString AllDayEntry ${LANG_RUSSIAN} "Бить склянки весь день"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
!macro VersionKeys LANG DESCRIPTION
  VIAddVersionKey /LANG=${LANG} "ProductName" "shipclock"
  VIAddVersionKey /LANG=${LANG} "ProductVersion" "${VERSION}"
  VIAddVersionKey /LANG=${LANG} "FileVersion" "${VERSION}"
  VIAddVersionKey /LANG=${LANG} "FileDescription" "${DESCRIPTION}"
  VIAddVersionKey /LANG=${LANG} "CompanyName" "${PUBLISHER}"
  VIAddVersionKey /LANG=${LANG} "LegalCopyright" "${PUBLISHER}"
  VIAddVersionKey /LANG=${LANG} "OriginalFilename" "shipclock-setup.exe"
!macroend
!insertmacro VersionKeys ${LANG_ENGLISH} "Ship Clock setup"
!insertmacro VersionKeys ${LANG_RUSSIAN} "Заставка-часы: установка"

; Whether a program file is in use: a running program's file cannot be
; opened for writing, nor replaced or removed.
!macro FileInUse FILE RESULT
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $R9 "${FILE}" a
    ${If} ${Errors}
      StrCpy ${RESULT} 1
    ${Else}
      FileClose $R9
    ${EndIf}
  ${EndIf}
!macroend

; Waits until no clock runs from the install folder. Asks the user; a
; silent run waits a while, then ends with an error before it has changed
; anything.
!macro WaitForTheClock un
Function ${un}WaitForTheClock
  StrCpy $0 0
  ${Do}
    StrCpy $1 0
    !insertmacro FileInUse "$INSTDIR\${PROGRAM}" $1
    !insertmacro FileInUse "$INSTDIR\${LAUNCHER}" $1
    ${If} $1 == 0
      ${Break}
    ${EndIf}
    ${If} ${Silent}
      ${If} $0 >= ${CLOCK_WAIT_SECONDS}
        SetErrorLevel ${EXIT_CLOCK_RUNNING}
        Quit
      ${EndIf}
      IntOp $0 $0 + 1
      Sleep 1000
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ClockRunning)" IDRETRY retry
      SetErrorLevel ${EXIT_CLOCK_RUNNING}
      Quit
      retry:
    ${EndIf}
  ${Loop}
FunctionEnd
!macroend
!insertmacro WaitForTheClock ""
!insertmacro WaitForTheClock "un."

; Ends the bells all day, if they ring, and waits a while for their program
; file to be free: it is replaced or removed next.
!macro EndTheBells un
Function ${un}EndTheBells
  FindWindow $0 "${RINGER_CLASS}"
  ${If} $0 == 0
    Return
  ${EndIf}
  SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
  ${For} $0 1 ${RINGER_WAIT_TENTHS}
    StrCpy $1 0
    !insertmacro FileInUse "$INSTDIR\${LAUNCHER}" $1
    ${If} $1 == 0
      ${Break}
    ${EndIf}
    Sleep 100
  ${Next}
FunctionEnd
!macroend
!insertmacro EndTheBells ""
!insertmacro EndTheBells "un."

; Keeps what the user's screen saver was, for the uninstaller to put back.
; Once the clock is the screen saver, what was there before it stays kept:
; installing again must not make the clock its own predecessor.
Function RememberTheEarlierScreenSaver
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == "$INSTDIR\${PROGRAM}"
    Return
  ${EndIf}
  DeleteRegValue HKCU "${UNINSTALL_KEY}" "${EARLIER_SAVER}"
  DeleteRegValue HKCU "${UNINSTALL_KEY}" "${EARLIER_ACTIVE}"
  ClearErrors
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${IfNot} ${Errors}
    WriteRegStr HKCU "${UNINSTALL_KEY}" "${EARLIER_SAVER}" $0
  ${EndIf}
  ClearErrors
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
  ${IfNot} ${Errors}
    WriteRegStr HKCU "${UNINSTALL_KEY}" "${EARLIER_ACTIVE}" $0
  ${EndIf}
FunctionEnd

; Puts a value of the desktop's back as it was kept, or removes it if there
; was none.
!macro RestoreDesktopValue NAME KEPT
  ClearErrors
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "${KEPT}"
  ${If} ${Errors}
    DeleteRegValue HKCU "${DESKTOP_KEY}" "${NAME}"
  ${Else}
    WriteRegStr HKCU "${DESKTOP_KEY}" "${NAME}" $1
  ${EndIf}
!macroend

!macro CreateEntry NAME ARGUMENT
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\${LAUNCHER}" "${ARGUMENT}" "$INSTDIR\${PROGRAM}" 0
!macroend

; The Start-menu entries in every language, so that the uninstaller
; removes them whatever language it runs in.
!macro DeleteEntries
  Delete "$SMPROGRAMS\${NAME_EN}.lnk"
  Delete "$SMPROGRAMS\${SETTINGS_EN}.lnk"
  Delete "$SMPROGRAMS\${NAME_RU}.lnk"
  Delete "$SMPROGRAMS\${SETTINGS_RU}.lnk"
!macroend

Section "-"
  Call EndTheBells
  Call WaitForTheClock
  ; Every file and key is written again, over an earlier install or what
  ; is left of a broken one; the user's settings are not touched.
  SetOverwrite on
  SetOutPath "$INSTDIR\sound"
  File "${STAGE}\sound\*.wav"
  SetOutPath "$INSTDIR"
  File "${STAGE}\${PROGRAM}"
  File "/oname=${LAUNCHER}" "${STAGE}\${PROGRAM}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  !insertmacro CreateEntry "$(ProductName)" "/s"
  !insertmacro CreateEntry "$(SettingsEntry)" "/c"

  Call RememberTheEarlierScreenSaver
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$INSTDIR\${PROGRAM}"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "$(ProductName)"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Off unless chosen, or kept from the install before. The session's entry
; is written whatever it held: an entry an older install left is replaced.
Section /o "$(AllDayEntry)" SectionAllDay
  WriteRegStr HKCU "${SETTINGS_KEY}" "AllDay" "true"
  WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\${LAUNCHER}" /bells'
  Exec '"$INSTDIR\${LAUNCHER}" /bells'
SectionEnd

; Not chosen: nothing starts the bells with the session. A setting the
; user never made is not written.
Section "-"
  ${IfNot} ${SectionIsSelected} ${SectionAllDay}
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
    ClearErrors
    ReadRegStr $0 HKCU "${SETTINGS_KEY}" "AllDay"
    ${IfNot} ${Errors}
      WriteRegStr HKCU "${SETTINGS_KEY}" "AllDay" "false"
    ${EndIf}
  ${EndIf}
SectionEnd

; The bells all day are chosen by /ALLDAY, or by the install before.
Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ALLDAY" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SectionAllDay}
    Return
  ${EndIf}
  ReadRegStr $0 HKCU "${SETTINGS_KEY}" "AllDay"
  ${If} $0 == "true"
  ${OrIf} $0 == "1"
    !insertmacro SelectSection ${SectionAllDay}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.EndTheBells
  Call un.WaitForTheClock
  ; An uninstaller kept elsewhere, or run a second time, leaves another
  ; install's entry and the user's choices alone.
  ClearErrors
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} ${Errors}
  ${OrIf} $0 == $INSTDIR
    ; The screen saver goes back to what it was only while it is still
    ; the clock: a choice the user made since is kept.
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${If} $0 == "$INSTDIR\${PROGRAM}"
      !insertmacro RestoreDesktopValue "SCRNSAVE.EXE" "${EARLIER_SAVER}"
      !insertmacro RestoreDesktopValue "ScreenSaveActive" "${EARLIER_ACTIVE}"
    ${EndIf}
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
    !insertmacro DeleteEntries
  ${EndIf}

  ; Only the files the setup made: the folder itself goes only when
  ; nothing else is left in it.
  ${For} $0 1 ${BELL_FILES}
    Delete "$INSTDIR\sound\$0.wav"
  ${Next}
  RMDir "$INSTDIR\sound"
  Delete "$INSTDIR\${PROGRAM}"
  Delete "$INSTDIR\${LAUNCHER}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
SectionEnd
