; The Windows installer: Vanemark for the current user, without
; administrator rights, in %LOCALAPPDATA%\Programs\Vanemark, where the
; settings file beside the program stays writable. A Start menu entry and an
; uninstaller; the uninstaller leaves the user's settings file.
;
; Built by scripts/package_windows.sh:
;   makensis -DVERSION=1.0.0.1 -DSOURCE=folder -DOUTFILE=setup.exe vanemark.nsi
; SOURCE holds vanemark.exe, vanemark-track.exe, README.txt and LICENSE.txt.
;
; The installer does not put its folder on the user's PATH: NSIS reads and
; writes registry strings of at most 1024 characters, so a longer PATH would
; come back cut short. The read-me says how to run vanemark-track.exe.

Unicode true
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vanemark"

Name "Vanemark ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Vanemark"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "Vanemark"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Vanemark ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "See LICENSE.txt"

LicenseData "${SOURCE}\LICENSE.txt"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Vanemark"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${SOURCE}\vanemark.exe"
  File "${SOURCE}\vanemark-track.exe"
  File "${SOURCE}\README.txt"
  File "${SOURCE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Vanemark"
  CreateShortcut "$SMPROGRAMS\Vanemark\Vanemark.lnk" "$INSTDIR\vanemark.exe"
  CreateShortcut "$SMPROGRAMS\Vanemark\Read me.lnk" "$INSTDIR\README.txt"
  CreateShortcut "$SMPROGRAMS\Vanemark\Uninstall Vanemark.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vanemark"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vanemark.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\vanemark.exe"
  Delete "$INSTDIR\vanemark-track.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\Vanemark\Vanemark.lnk"
  Delete "$SMPROGRAMS\Vanemark\Read me.lnk"
  Delete "$SMPROGRAMS\Vanemark\Uninstall Vanemark.lnk"
  RMDir "$SMPROGRAMS\Vanemark"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Only if empty: Halocast.Cfg and an oziapi.dll put there stay.
  RMDir "$INSTDIR"
SectionEnd
