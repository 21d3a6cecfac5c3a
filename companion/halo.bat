@echo off
rem Ozodeck: starts the game, halo.exe in the game folder (the folder above
rem the ozo folder), with the game folder current, without waiting for it.
if not exist "%~dp0..\halo.exe" goto missing
cd /d "%~dp0.."
start "" "%~dp0..\halo.exe"
goto :eof
:missing
echo halo.exe is not in the game folder "%~dp0..": install OZO as the folder "ozo" inside the game folder.
exit /b 1
