@echo off
rem Ozodeck: puts every backed-up map back into the game's maps folder,
rem replacing the map there. Each keeps its backup's last-modified time.
if not exist "%~dp0mapsbackup\*.map" goto nobackup
copy /Y "%~dp0mapsbackup\*.map" "%~dp0..\maps\"
goto :eof
:nobackup
echo There is no backup to restore in "%~dp0mapsbackup": use "Backup All Maps" first.
exit /b 1
