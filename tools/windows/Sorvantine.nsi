; The 64-bit installer of Sorvantine: the deployed folder under
; "%ProgramFiles%\Velmaran\Audio\Mixdeck Series\Sorvantine", an empty Maps folder, a Start menu
; shortcut and an uninstaller in the system's list of installed programs. /S installs silently.
;
; makensis -DSOURCE_DIR=<deployed folder> -DVERSION=<x.y> -DOUTFILE=<setup.exe> Sorvantine.nsi
; (SOURCE_DIR's parent holds uninstall-files.nsh, written by deploy.cmake.)
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Sorvantine"
!define PUBLISHER "Velmaran"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Velmaran\Audio\Mixdeck Series\${PRODUCT}"
RequestExecutionLevel admin
ShowInstDetails show
AllowSkipFiles off

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Sorvantine"
  SetShellVarContext all
  ClearErrors
  SetOutPath "$INSTDIR"
  IfErrors failed
  File /r "${SOURCE_DIR}\*.*"
  IfErrors failed
  ; Saved maps go here; an existing folder keeps its maps.
  CreateDirectory "$INSTDIR\Maps"
  IfFileExists "$INSTDIR\Maps\*.*" +2
    Goto failed

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  IfErrors failed
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe" "" "$INSTDIR\${PRODUCT}.exe" 0
  IfErrors failed

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  IfErrors failed
  Return

failed:
  DetailPrint "Sorvantine could not be installed into $INSTDIR."
  MessageBox MB_OK|MB_ICONSTOP "Sorvantine could not be installed into $INSTDIR." /SD IDOK
  Abort "Sorvantine could not be installed."
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !include "${SOURCE_DIR}\..\uninstall-files.nsh"
  Delete "$INSTDIR\Uninstall.exe"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; Only empty folders go: Maps keeps the user's saved maps, and the program's folder stays
  ; while Maps or anything the user put there remains.
  RMDir "$INSTDIR\platforms"
  RMDir "$INSTDIR\styles"
  RMDir "$INSTDIR\Manual"
  RMDir "$INSTDIR\Maps"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
