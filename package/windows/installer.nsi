; The Windows installer, dumol-VERSION-setup.exe, made with NSIS on Linux
; (package/windows/CMakeLists.txt runs makensis with the defines below).
;
; It installs for the user who runs it, with no administrator rights: the
; programs go to %LOCALAPPDATA%\Programs\dumol, where Windows puts per-user
; programs, the Start menu entries to the user's Start menu, and every
; registry key under HKEY_CURRENT_USER: the uninstaller's entry in Apps
; (Uninstall\dumol) and, when chosen, dumol among the programs that open a
; .dxf file (Software\Classes). dumol stays out of the way of the CAD
; program a .dxf opens with: it is added to the file type's "Open with" list,
; never made its default. /S installs silently with the defaults, /D=FOLDER
; (last on the command line) chooses another folder; the uninstaller takes /S
; too. It speaks Japanese on a Japanese Windows, English elsewhere.
;
; Defines: VERSION, OUTFILE, DUMOL_EXE, BATCH_EXE, README, ICON.

; dumol is a 64-bit program: so is its installer, which also puts it in the
; 64-bit views of the registry and of the file system.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh

!define APP dumol
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define PROG_ID "${APP}.dxf"
!define CLASSES "Software\Classes"
!define SETTINGS_KEY "Software\${APP}"
; Windows' notice that file types changed (SHCNE_ASSOCCHANGED), so that
; Explorer's "Open with" list shows the change at once.
!define ASSOCIATIONS_CHANGED "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
BrandingText "${APP} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 ProductName "${APP}"
VIAddVersionKey /LANG=0 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileDescription "${APP} ${VERSION} setup"
VIAddVersionKey /LANG=0 LegalCopyright "${APP}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\dumol.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one for a Windows in neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString ProgramsSection ${LANG_ENGLISH} "dumol (the window and dumol-batch)"
LangString ProgramsSection ${LANG_JAPANESE} "dumol（画面と dumol-batch）"
LangString OpenWithSection ${LANG_ENGLISH} "Offer dumol to open .dxf files (Open with)"
LangString OpenWithSection ${LANG_JAPANESE} ".dxf ファイルを dumol で開けるようにする（プログラムから開く）"
LangString UninstallShortcut ${LANG_ENGLISH} "Uninstall dumol"
LangString UninstallShortcut ${LANG_JAPANESE} "dumol のアンインストール"
LangString ReadmeShortcut ${LANG_ENGLISH} "dumol README"
LangString ReadmeShortcut ${LANG_JAPANESE} "dumol の説明"
LangString DrawingType ${LANG_ENGLISH} "DXF drawing"
LangString DrawingType ${LANG_JAPANESE} "DXF 図面"

Section "!$(ProgramsSection)" ProgramsSection
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=dumol.exe" "${DUMOL_EXE}"
  File "/oname=dumol-batch.exe" "${BATCH_EXE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${APP}"
  CreateShortcut "$SMPROGRAMS\${APP}\${APP}.lnk" "$INSTDIR\dumol.exe"
  CreateShortcut "$SMPROGRAMS\${APP}\$(ReadmeShortcut).lnk" "$INSTDIR\README.txt"
  CreateShortcut "$SMPROGRAMS\${APP}\$(UninstallShortcut).lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\dumol.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The programs' size in KB, as Apps shows it.
  SectionGetSize ${ProgramsSection} $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "$(OpenWithSection)" OpenWithSection
  WriteRegStr HKCU "${CLASSES}\${PROG_ID}" "" "$(DrawingType)"
  WriteRegStr HKCU "${CLASSES}\${PROG_ID}\DefaultIcon" "" "$INSTDIR\dumol.exe,0"
  WriteRegStr HKCU "${CLASSES}\${PROG_ID}\shell\open\command" "" '"$INSTDIR\dumol.exe" "%1"'
  WriteRegStr HKCU "${CLASSES}\.dxf\OpenWithProgids" "${PROG_ID}" ""
  System::Call "${ASSOCIATIONS_CHANGED}"
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\dumol.exe"
  Delete "$INSTDIR\dumol-batch.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: files the user put there stay.
  RMDir "$INSTDIR"

  ; The folder is the installer's alone, its entries named in whichever
  ; language it spoke.
  RMDir /r "$SMPROGRAMS\${APP}"

  DeleteRegKey HKCU "${CLASSES}\${PROG_ID}"
  DeleteRegValue HKCU "${CLASSES}\.dxf\OpenWithProgids" "${PROG_ID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.dxf\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.dxf"
  System::Call "${ASSOCIATIONS_CHANGED}"
  ; The window's settings (the file dialog's size, the preview's state).
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
