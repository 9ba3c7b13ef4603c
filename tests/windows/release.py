#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks the Windows release as a player gets it.

  release.py zip ZIP VERSION OBJDUMP
      the zip's layout, every program and DLL stripped, and every DLL any of them imports either in
      the zip or one of Windows' own;
  release.py zip-missing ZIP VERSION OBJDUMP
      the import check itself: with a DLL taken out of the folder it reports exactly that DLL;
  release.py pack LOCALE WORK VERSION OBJDUMP -- PACK...
      the pack step (PACK: cmake with the build's inputs and DLL folders, -P windows-pack.cmake)
      run again into WORK under LOCALE, whose translations the tools then speak: the zip it makes
      passes the checks of `zip`, and the installer's file list names every file of the zip;
  release.py pack-refuses WORK -- PACK...
      the pack step fails, in one line saying why, and leaves no zip and no folder behind, when
      the imports cannot be read and when a DLL imported is nowhere to be found;
  release.py installer SETUP ZIP VERSION PREFIX MODE
      the NSIS installer under Wine in a fresh prefix, silently in MODE (AllUsers or CurrentUser):
      the files, the uninstall entry and the Start-menu shortcut; the installed program starts and
      shows a window (run inside tests/realwindow/x11session.sh); the uninstaller, run as the
      entry says, leaves nothing behind.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def read_windows_dlls():
    """The DLLs every 64-bit Windows has, in lower case, as the pack step knows them."""
    with open(os.path.join(HERE, "..", "..", "cmake", "windows-system-dlls.txt"), encoding="utf-8") as listed:
        return {line.strip() for line in listed if line.strip() and not line.startswith("#")}


WINDOWS_DLLS = read_windows_dlls()
# The tools' words are read here ("DLL Name:", "Subsystem"): in English, whatever the caller's locale.
# LANGUAGE outranks every locale but C.
TOOL_ENV = {name: value for name, value in os.environ.items() if name != "LANGUAGE"}
TOOL_ENV["LC_ALL"] = "C"

TITLE = 'Игра "Брамбуля"'
SHORTCUT = "Игра «Брамбуля».lnk"
APP_ID = "org.example.brambulya"
PUBLISHER = "Борис Брамбулин"
INSTALL_FOLDER = "Brambulya"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def is_windows_dll(name):
    return name in WINDOWS_DLLS or name.startswith("api-ms-win-") or name.startswith("ext-ms-win-")


def objdump_output(objdump, option, path):
    return subprocess.run([objdump, option, path], check=True, capture_output=True, text=True, env=TOOL_ENV).stdout


def pe_imports(objdump, path):
    names = [name.strip().lower() for name in re.findall(r"DLL Name: (.+)", objdump_output(objdump, "-p", path))]
    # Every program and DLL imports some, Windows' kernel32.dll at least.
    if not names:
        fail(f"{objdump} -p lists no imported DLL for {path}")
    return names


def pe_sections(objdump, path):
    return re.findall(r"^\s*\d+\s+(\S+)", objdump_output(objdump, "-h", path), re.M)


def missing_imports(objdump, folder):
    """{binary: [DLL names neither in the folder's top nor Windows' own]} for every .exe and .dll."""
    beside = {name.lower() for name in os.listdir(folder)}
    missing = {}
    for root, _, files in os.walk(folder):
        for name in files:
            if not name.lower().endswith((".exe", ".dll")):
                continue
            path = os.path.join(root, name)
            # The loader looks for a DLL's imports in the program's folder, plugins included.
            absent = [dll for dll in pe_imports(objdump, path) if dll not in beside and not is_windows_dll(dll)]
            if absent:
                missing[os.path.relpath(path, folder)] = absent
    return missing


def unpack(zip_path, version, into):
    with zipfile.ZipFile(zip_path) as archive:
        names = archive.namelist()
        top = f"brambulya-{version}/"
        outside = [name for name in names if not name.startswith(top)]
        if outside:
            fail(f"entries outside {top}: {outside[:5]}")
        archive.extractall(into)
    return names, os.path.join(into, top)


def check_zip(zip_path, version, objdump):
    with tempfile.TemporaryDirectory() as temp:
        names, folder = unpack(zip_path, version, temp)
        top = f"brambulya-{version}/"
        expected = ["brambulya.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                    "platforms/qwindows.dll", "styles/qwindowsvistastyle.dll",
                    "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll",
                    "translations/qtbase_ru.qm", "LICENSE.txt",
                    "licenses/Qt/LGPL-3.0-only.txt", "licenses/Qt/GPL-3.0-only.txt",
                    "licenses/Qt/GPL-2.0-only.txt", "licenses/Qt/debian-copyright"]
        absent = [name for name in expected if top + name not in names]
        if absent:
            fail(f"missing from the zip: {absent}")
        # Qt's test library and the platforms the player never uses stay out.
        unwanted = [name for name in names if re.search(r"Qt6Test|qoffscreen|qminimal|\.debug$", name)]
        if unwanted:
            fail(f"not for the player: {unwanted}")
        with open(os.path.join(folder, "LICENSE.txt"), encoding="utf-8") as text:
            if "MIT" not in text.read():
                fail("LICENSE.txt is not the game's licence")
        with open(os.path.join(folder, "licenses/Qt/LGPL-3.0-only.txt"), encoding="utf-8") as text:
            if "GNU LESSER GENERAL PUBLIC LICENSE" not in text.read():
                fail("licenses/Qt/LGPL-3.0-only.txt is not the LGPL")

        subsystem = objdump_output(objdump, "-p", os.path.join(folder, "brambulya.exe"))
        if not re.search(r"Subsystem\s+00000002", subsystem):
            fail("brambulya.exe is not a Windows GUI program")
        binaries = [name for name in names if name.lower().endswith((".exe", ".dll"))]
        for name in binaries:
            debug = [s for s in pe_sections(objdump, os.path.join(temp, name)) if s.startswith(".debug")]
            if debug:
                fail(f"{name} is not stripped: {debug}")
        missing = missing_imports(objdump, folder)
        if missing:
            fail(f"imports neither in the zip nor Windows' own: {missing}")
        print(f"{len(names)} entries, {len(binaries)} programs and DLLs, every import resolved")


def check_zip_missing(zip_path, version, objdump):
    # One DLL the program imports itself, one only Qt imports, and a plugin's own import.
    cases = {"Qt6Gui.dll": "brambulya.exe", "libwinpthread-1.dll": "Qt6Core.dll",
             "Qt6Widgets.dll": os.path.join("styles", "qwindowsvistastyle.dll")}
    for dll, importer in cases.items():
        with tempfile.TemporaryDirectory() as temp:
            _, folder = unpack(zip_path, version, temp)
            os.remove(os.path.join(folder, dll))
            missing = missing_imports(objdump, folder)
            if dll.lower() not in missing.get(importer, []):
                fail(f"without {dll} the check reports {missing}, not {dll} for {importer}")
            if any(name != dll.lower() for names in missing.values() for name in names):
                fail(f"without {dll} the check also reports {missing}")
            print(f"without {dll}: reported for {sorted(missing)}")


def pack_outputs(work, version):
    folder = os.path.join(work, f"brambulya-{version}")
    return {"RELEASE_DIR": folder, "FILE_LIST": os.path.join(work, "files.nsh"),
            "ZIP_FILE": os.path.join(work, f"brambulya-{version}-win64.zip")}


def run_pack(command, outputs, env):
    """The pack step with these outputs (-DNAME=value ahead of its -P)."""
    at = command.index("-P")
    defines = [f"-D{name}={value}" for name, value in outputs.items()]
    return subprocess.run(command[:at] + defines + command[at:], capture_output=True, text=True, env=env)


def check_pack_under_locale(locale, work, version, objdump, *command):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    language = locale.split("_")[0]
    env = dict(os.environ, LC_ALL=locale, LANG=locale, LANGUAGE=language)
    # The locale must be in force for this to test anything: objdump then speaks its language.
    english = subprocess.run([objdump, "--help"], capture_output=True, text=True, env=TOOL_ENV).stdout
    spoken = subprocess.run([objdump, "--help"], capture_output=True, text=True, env=env).stdout
    if spoken == english:
        fail(f"objdump does not speak {locale}: is the locale generated (scripts/setup-debian.sh windows)?")
    outputs = pack_outputs(work, version)
    result = run_pack(list(command), outputs, env)
    if result.returncode != 0:
        fail(f"packing under {locale} failed:\n{result.stdout}{result.stderr}")
    check_zip(outputs["ZIP_FILE"], version, objdump)
    with open(outputs["FILE_LIST"], encoding="utf-8") as listed:
        installed = {os.path.relpath(path, outputs["RELEASE_DIR"])
                     for path in re.findall(r'^\s*File "([^"]+)"', listed.read(), re.M)}
    with zipfile.ZipFile(outputs["ZIP_FILE"]) as archive:
        top = f"brambulya-{version}/"
        zipped = {name[len(top):] for name in archive.namelist() if not name.endswith("/")}
    if installed != zipped:
        fail(f"the installer's files differ from the zip's: only in the zip {sorted(zipped - installed)}, "
             f"only in the installer {sorted(installed - zipped)}")
    print(f"packed under {locale}: {os.path.getsize(outputs['ZIP_FILE'])} bytes, {len(zipped)} files, "
          "the installer's list the same")


def check_pack_refuses(work, *command):
    command = list(command)
    objdump_at = next(i for i, arg in enumerate(command) if arg.startswith("-DOBJDUMP="))
    dirs_at = next(i for i, arg in enumerate(command) if arg.startswith("-DDLL_DIRS="))
    dll_dirs = command[dirs_at].split("=", 1)[1].split(";")
    # The folders are Qt's, the compiler's runtime and then the mingw tree's, with libwinpthread-1.dll.
    cases = {
        "an objdump whose words are not understood": (objdump_at, "-DOBJDUMP=" + shutil.which("true"),
                                                      "no imported DLL found"),
        "libwinpthread-1.dll nowhere": (dirs_at, "-DDLL_DIRS=" + ";".join(dll_dirs[:-1]),
                                        "imports libwinpthread-1.dll, which is neither in"),
    }
    for case, (at, argument, said) in cases.items():
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        outputs = pack_outputs(work, "0")
        changed = command[:at] + [argument] + command[at + 1:]
        result = run_pack(changed, outputs, TOOL_ENV)
        if result.returncode == 0:
            fail(f"{case}: the pack step succeeded")
        lines = [line for line in (result.stdout + result.stderr).splitlines() if "windows-pack.cmake: " in line]
        if len(lines) != 1 or said not in lines[0]:
            fail(f"{case}: the pack step said {result.stdout}{result.stderr}")
        left = os.listdir(work)
        if left:
            fail(f"{case}: the failed pack left {left}")
        print(f"{case}: {lines[0].strip()}")


class Wine:
    """A fresh Wine prefix of its own; every process in it is ended with the prefix's wineserver."""

    def __init__(self, prefix):
        self.prefix = os.path.abspath(prefix)
        shutil.rmtree(self.prefix, ignore_errors=True)
        os.makedirs(self.prefix)
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8")
        self.run(["wineboot", "-i"], timeout=120)
        self.wait()

    def run(self, command, timeout=120, check=True):
        return subprocess.run(command, env=self.env, timeout=timeout, check=check, capture_output=True)

    def start(self, command):
        return subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def wait(self):
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=120, check=False)

    def kill(self):
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60, check=False)

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def user_dir(self):
        users = [name for name in os.listdir(self.drive_c("users")) if name not in ("Public", "public")]
        return self.drive_c("users", users[0])

    def unix_path(self, windows_path):
        return self.run(["winepath", "-u", windows_path]).stdout.decode().strip()

    def registry_key(self, root, key):
        """The values of a key as {name: text}, or None when it does not exist."""
        result = self.run(["wine", "reg", "export", f"{root}\\{key}", "C:\\key.reg", "/y"], check=False)
        exported = self.drive_c("key.reg")
        if result.returncode != 0 or not os.path.exists(exported):
            return None
        with open(exported, "rb") as data:
            text = data.read().decode("utf-16").replace("\r\n", "\n")
        os.remove(exported)
        values = {}
        for name, value in re.findall(r'^"([^"]+)"=(.+)$', text, re.M):
            if value.startswith('"'):
                value = value[1:-1].replace('\\"', '"').replace("\\\\", "\\")
            values[name] = value
        return values

    def files(self):
        """Every file and folder of drive C: but the temporary folders, relative to the prefix."""
        listed = set()
        for root, dirs, files in os.walk(self.drive_c()):
            relative = os.path.relpath(root, self.prefix)
            if re.search(r"(^|/)(Temp|temp)(/|$)", relative):
                continue
            listed.update(os.path.join(relative, name) for name in dirs + files)
        return listed


def check_installer(setup, zip_path, version, prefix, mode):
    wine = Wine(prefix)
    try:
        before = wine.files()
        with zipfile.ZipFile(zip_path) as archive:
            top = f"brambulya-{version}/"
            released = {name[len(top):] for name in archive.namelist() if not name.endswith("/")}

        wine.run(["wine", setup, "/S", f"/{mode}"], timeout=180)
        wine.wait()
        if mode == "AllUsers":
            root, folder = "HKLM", wine.drive_c("Program Files", INSTALL_FOLDER)
            menu = wine.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")
        else:
            root = "HKCU"
            folder = os.path.join(wine.user_dir(), "AppData", "Local", "Programs", INSTALL_FOLDER)
            menu = os.path.join(wine.user_dir(), "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                                "Programs")
        if not os.path.isdir(folder):
            fail(f"nothing installed in {folder}")
        installed = set()
        for base, _, files in os.walk(folder):
            installed.update(os.path.relpath(os.path.join(base, name), folder) for name in files)
        if installed != released | {"uninstall.exe"}:
            fail(f"installed files differ from the zip's: extra {sorted(installed - released)}, "
                 f"missing {sorted(released - installed)}")

        entry = wine.registry_key(root, f"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{APP_ID}")
        if entry is None:
            fail(f"no uninstall entry under {root}")
        windows_folder = entry.get("InstallLocation", "")
        expected = {"DisplayName": TITLE, "DisplayVersion": version, "Publisher": PUBLISHER,
                    "DisplayIcon": windows_folder + "\\brambulya.exe,0",
                    "UninstallString": f'"{windows_folder}\\uninstall.exe" /{mode}',
                    "NoModify": "dword:00000001", "NoRepair": "dword:00000001"}
        for name, value in expected.items():
            if entry.get(name) != value:
                fail(f"uninstall entry {name} is {entry.get(name)!r}, expected {value!r}")
        if os.path.realpath(wine.unix_path(windows_folder)) != os.path.realpath(folder):
            fail(f"InstallLocation {windows_folder} is not {folder}")
        size = int(entry.get("EstimatedSize", "dword:0").split(":")[1], 16)
        on_disk = sum(os.path.getsize(os.path.join(folder, name)) for name in installed) // 1024
        if not on_disk * 0.9 <= size <= on_disk * 1.1:
            fail(f"EstimatedSize {size} KiB, the files take {on_disk} KiB")

        shortcut = os.path.join(menu, SHORTCUT)
        if not os.path.isfile(shortcut):
            fail(f"no shortcut {shortcut}; the menu has {os.listdir(menu) if os.path.isdir(menu) else None}")
        with open(shortcut, "rb") as link:
            data = link.read()
        target = (windows_folder + "\\brambulya.exe")
        if target.encode("utf-16-le") not in data and target.encode("latin-1", "replace") not in data:
            fail(f"the shortcut does not start {target}")

        # The installed program starts and opens its splash window (a strip of 406 x 138 pixels, by
        # which it is told from any window of Wine's own); then every process of the prefix ends.
        program = wine.start(["wine", os.path.join(folder, "brambulya.exe")])
        window = None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and program.poll() is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                                   capture_output=True, text=True)
            for wid in found.stdout.split():
                geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid],
                                          capture_output=True, text=True).stdout
                size = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
                if (size.get("WIDTH"), size.get("HEIGHT")) == ("406", "138"):
                    window = wid
                    break
            if window:
                break
            time.sleep(0.5)
        if program.poll() is not None:
            fail(f"the installed program ended at once with code {program.returncode}")
        if window is None:
            fail("the installed program showed no splash window (406 x 138) within 30 s")
        print(f"installed program shows its splash window {window}")
        wine.kill()
        program.wait(timeout=30)

        uninstall = entry["UninstallString"]
        uninstaller = re.match(r'"([^"]+)"', uninstall).group(1)
        wine.run(["wine", uninstaller, f"/{mode}", "/S"], timeout=120)
        # The uninstaller works from a copy of itself in the temporary folder: wait for it.
        deadline = time.monotonic() + 60
        while os.path.exists(folder) and time.monotonic() < deadline:
            time.sleep(0.5)
        wine.wait()
        if os.path.exists(folder):
            fail(f"left behind: {folder} with {os.listdir(folder)}")
        if os.path.exists(shortcut):
            fail("the shortcut is left behind")
        if wine.registry_key(root, f"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{APP_ID}") is not None:
            fail("the uninstall entry is left behind")
        left = sorted(name for name in wine.files() - before if re.search(r"brambul|Брамбул", name, re.I))
        if left:
            fail(f"left behind: {left}")
        wine.kill()
        for hive in ("system.reg", "user.reg"):
            with open(os.path.join(wine.prefix, hive), encoding="utf-8", errors="replace") as text:
                found = [line for line in text if re.search(r"brambul", line, re.I)]
            if found:
                fail(f"{hive} still names the game: {found[:3]}")
        print(f"installed for {mode} into {windows_folder}, started and uninstalled without a trace")
    finally:
        wine.kill()


def main():
    command, *args = sys.argv[1:]
    if command == "zip":
        check_zip(*args)
    elif command == "zip-missing":
        check_zip_missing(*args)
    elif command == "installer":
        check_installer(*args)
    elif command in ("pack", "pack-refuses"):
        split = args.index("--")
        checker = check_pack_under_locale if command == "pack" else check_pack_refuses
        checker(*args[:split], *args[split + 1:])
    else:
        fail(f"unknown command {command}")


if __name__ == "__main__":
    main()
