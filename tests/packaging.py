#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks of what the game installs and of its packages, run by CTest.

    packaging.py install BUILD_DIR PREFIX CONFIG    cmake --install into a fresh PREFIX
    packaging.py desktop PREFIX APP_ID              the installed desktop entry
    packaging.py metainfo PREFIX APP_ID VERSION     the installed AppStream metainfo file
    packaging.py windres RC_FILE WINDRES            the Windows resource script, compiled
    packaging.py deb BUILD_DIR OUT_DIR VERSION APP_ID   builds and inspects the Debian package
    packaging.py lintian DEB                        Debian's package checker finds nothing to warn of
    packaging.py deb-install DEB APP_ID             installs it with apt, starts it, removes it

A check that fails prints what it found and exits 1; a check that cannot run here prints why and
exits 77, which CTest reports as skipped.
"""

import configparser
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

TITLE = 'Игра "Брамбуля"'
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SKIPPED = 77
XML_LANG = '{http://www.w3.org/XML/1998/namespace}lang'


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# The tools' words are read here: in English, whatever the caller's locale. LANGUAGE outranks every
# locale but C, so it goes.
TOOL_ENV = {name: value for name, value in os.environ.items() if name != 'LANGUAGE'}
TOOL_ENV['LC_ALL'] = 'C.UTF-8'


def run(*command, **options):
    """Runs a command (in TOOL_ENV unless told) and returns its output; a failure shows the command
    and what it said."""
    options.setdefault('env', TOOL_ENV)
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise Failure(f"{' '.join(command)} exited with {result.returncode}:\n{result.stdout}{result.stderr}")
    return result.stdout


def install(build_dir, prefix, config):
    shutil.rmtree(prefix, ignore_errors=True)
    run('cmake', '--install', build_dir, '--prefix', prefix, '--config', config)
    check(os.access(os.path.join(prefix, 'bin', 'brambulya'), os.X_OK), 'bin/brambulya was not installed')


def desktop(prefix, app_id):
    path = os.path.join(prefix, 'share', 'applications', f'{app_id}.desktop')
    check(os.path.isfile(path), f'{path} was not installed')
    result = subprocess.run(['desktop-file-validate', path], capture_output=True, text=True, env=TOOL_ENV)
    report = (result.stdout + result.stderr).strip()
    check(result.returncode == 0 and not report, f'desktop-file-validate:\n{report}')

    parser = configparser.RawConfigParser(delimiters=('=',), comment_prefixes=('#',), strict=True)
    parser.optionxform = str
    with open(path, encoding='utf-8') as file:
        parser.read_file(file)
    entry = parser['Desktop Entry']
    expected = {
        'Type': 'Application',
        'Name': TITLE,
        'Name[ru]': TITLE,
        'Icon': app_id,
        'Exec': 'brambulya',
        'Terminal': 'false',
        'Categories': 'Game;LogicGame;',
    }
    for key, value in expected.items():
        check(entry.get(key) == value, f'{key}={entry.get(key)!r}, expected {value!r}')
    for key in ('Comment', 'Comment[ru]', 'Keywords', 'Keywords[ru]'):
        check(entry.get(key), f'{key} is missing')
    check(re.search('[а-яА-Я]', entry['Comment[ru]']), 'Comment[ru] is not in Russian')
    check(not re.search('[а-яА-Я]', entry['Comment']), 'Comment is not in English')

    # What the entry names must be installed beside it: the program and its icon in every size.
    check(os.access(os.path.join(prefix, 'bin', entry['Exec']), os.X_OK), f"Exec names {entry['Exec']}, not installed")
    for size in ICON_SIZES:
        icon = os.path.join(prefix, 'share', 'icons', 'hicolor', f'{size}x{size}', 'apps', f"{entry['Icon']}.png")
        check(os.path.isfile(icon), f'{icon} was not installed')


def texts_by_language(root, tag):
    return {element.get(XML_LANG, 'C'): (element.text or '').strip() for element in root.findall(tag)}


def version_key(version):
    return [int(part) for part in version.split('.')]


def metainfo(prefix, app_id, version):
    path = os.path.join(prefix, 'share', 'metainfo', f'{app_id}.metainfo.xml')
    check(os.path.isfile(path), f'{path} was not installed')
    result = subprocess.run(['appstreamcli', 'validate', '--no-net', '--strict', '--pedantic', path],
                            capture_output=True, text=True, env=TOOL_ENV)
    report = (result.stdout + result.stderr).strip()
    print(report)
    check(result.returncode == 0, 'appstreamcli validate failed')

    root = ElementTree.parse(path).getroot()
    check(root.get('type') == 'desktop-application', f"component type {root.get('type')}")
    check(root.findtext('id') == app_id, f"id {root.findtext('id')}, expected {app_id}")
    names = texts_by_language(root, 'name')
    check(names == {'C': TITLE, 'ru': TITLE}, f'names {names}')
    summaries = texts_by_language(root, 'summary')
    check(set(summaries) == {'C', 'ru'}, f'summaries {summaries}')
    check(re.search('[а-яА-Я]', summaries['ru']) and not re.search('[а-яА-Я]', summaries['C']),
          f'summary languages {summaries}')
    paragraphs = root.findall('description/p')
    check({p.get(XML_LANG, 'C') for p in paragraphs} == {'C', 'ru'}, 'description not in English and Russian')

    launchable = root.find('launchable')
    check(launchable is not None and launchable.get('type') == 'desktop-id', 'no desktop-id launchable')
    check(os.path.isfile(os.path.join(prefix, 'share', 'applications', launchable.text)),
          f'launchable {launchable.text} is not an installed desktop entry')
    binaries = [binary.text for binary in root.findall('provides/binary')]
    check(binaries == ['brambulya'] and os.access(os.path.join(prefix, 'bin', binaries[0]), os.X_OK),
          f'provides {binaries}')
    check(root.findtext('developer_name') == 'Борис Брамбулин', f"developer {root.findtext('developer_name')}")
    check(root.find('url') is None, 'a url is given, but the game has no site')

    # The jokes are crude: the rating must say so, and not rate the game as suitable for all.
    rating = {attribute.get('id'): attribute.text for attribute in root.findall('content_rating/content_attribute')}
    check(root.find('content_rating').get('type') == 'oars-1.1', 'content rating is not OARS 1.1')
    check(rating.get('language-humor') in ('moderate', 'intense'), f'humour rated {rating.get("language-humor")}')

    # Every version of the history window, newest first, the newest being the program's own.
    releases = [(release.get('version'), release.get('date')) for release in root.findall('releases/release')]
    expected = [('4.3.0', '2002-04-24'), ('4.2', '2002-04-15'), ('4.1', '2002-03-20'), ('4.0', '2001-12-31'),
                ('3.0', '2001-12-01'), ('2.5', '2001-11-11'), ('1.0', '2001-11-09')]
    check(releases == expected, f'releases {releases}')
    check(releases[0][0] == version, f'the newest release is {releases[0][0]}, the program is {version}')
    versions = [version_key(v) for v, _ in releases]
    check(versions == sorted(versions, reverse=True), 'releases are not newest first')
    for release in root.findall('releases/release'):
        items = release.findall('description/ul/li')
        check({item.get(XML_LANG, 'C') for item in items} == {'C', 'ru'},
              f"release {release.get('version')} is not described in English and Russian")


def res_entries(data):
    """The resources of a compiled .res file: (type, name, language, data)."""
    def read_id(offset):
        if struct.unpack_from('<H', data, offset)[0] == 0xFFFF:
            return struct.unpack_from('<H', data, offset + 2)[0], offset + 4
        end = offset
        while struct.unpack_from('<H', data, end)[0] != 0:
            end += 2
        return data[offset:end].decode('utf-16-le'), end + 2

    offset, entries = 0, []
    while offset < len(data):
        size, header_size = struct.unpack_from('<II', data, offset)
        kind, position = read_id(offset + 8)
        name, position = read_id(position)
        position = (position + 3) & ~3
        language = struct.unpack_from('<H', data, position + 6)[0]
        if size:
            entries.append((kind, name, language, data[offset + header_size:offset + header_size + size]))
        offset = (offset + header_size + size + 3) & ~3
    return entries


def version_nodes(data, offset=0, path=()):
    """The nodes of a VS_VERSIONINFO tree as {key path: value}; text values decoded."""
    length, value_length, value_type = struct.unpack_from('<HHH', data, offset)
    end = key_start = offset + 6
    while struct.unpack_from('<H', data, end)[0] != 0:
        end += 2
    key = data[key_start:end].decode('utf-16-le')
    position = (end + 2 + 3) & ~3
    if value_type == 1:
        value = data[position:position + 2 * value_length].decode('utf-16-le').rstrip('\0')
        position += 2 * value_length
    else:
        value = data[position:position + value_length]
        position += value_length
    nodes = {path + (key,): value}
    position = (position + 3) & ~3
    while position < offset + length:
        child_end, child_nodes = version_nodes(data, position, path + (key,))
        nodes.update(child_nodes)
        position = (child_end + 3) & ~3
    return offset + length, nodes


def windres(rc_file, windres_program):
    if not shutil.which(windres_program):
        print(f'SKIPPED: {windres_program} is not installed (package binutils-mingw-w64-x86-64)')
        return SKIPPED
    with tempfile.TemporaryDirectory() as directory:
        res = os.path.join(directory, 'version.res')
        run(windres_program, '--preprocessor=cpp', '--preprocessor-arg=-xc', '-O', 'res', rc_file, '-o', res)
        with open(res, 'rb') as file:
            entries = res_entries(file.read())

    russian = 0x0419
    for kind, name, language, _ in entries:
        check(language == russian, f'resource {kind}/{name} has language {language:#06x}, not Russian')
    versions = [data for kind, _, _, data in entries if kind == 16]  # RT_VERSION
    check(len(versions) == 1, f'{len(versions)} version resources')
    _, nodes = version_nodes(versions[0])
    fixed = nodes[('VS_VERSION_INFO',)]
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from('<IIIIII', fixed)
    check(signature == 0xFEEF04BD, 'no fixed file info')
    check((file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF) == (4, 3, 0, 0), 'file version')
    check((product_ms >> 16, product_ms & 0xFFFF, product_ls >> 16, product_ls & 0xFFFF) == (4, 3, 0, 0),
          'product version')
    strings = {path[-1]: value for path, value in nodes.items()
               if path[:3] == ('VS_VERSION_INFO', 'StringFileInfo', '041904B0') and len(path) == 4}
    for key, value in {'ProductName': TITLE, 'FileDescription': TITLE,
                       'ProductVersion': '4.3.0.0', 'FileVersion': '4.3.0.0'}.items():
        check(strings.get(key) == value, f'{key} reads {strings.get(key)!r}, expected {value!r}')
    translation = nodes.get(('VS_VERSION_INFO', 'VarFileInfo', 'Translation'))
    check(translation == struct.pack('<HH', russian, 1200), f'translation {translation!r}')

    groups = [data for kind, _, _, data in entries if kind == 14]  # RT_GROUP_ICON
    check(len(groups) == 1, f'{len(groups)} icon groups')
    count = struct.unpack_from('<H', groups[0], 4)[0]
    sizes = [groups[0][6 + 14 * i] or 256 for i in range(count)]
    check(sizes == [16, 24, 32, 48, 64, 128, 256], f'icon sizes {sizes}')
    return 0


def deb(build_dir, out_dir, version, app_id):
    shutil.rmtree(out_dir, ignore_errors=True)
    run('cpack', '-G', 'DEB', '-B', out_dir, '--config', os.path.join(build_dir, 'CPackConfig.cmake'))
    architecture = run('dpkg', '--print-architecture').strip()
    package = os.path.join(out_dir, f'brambulya_{version}_{architecture}.deb')
    check(os.path.isfile(package), f'{package} was not made; {out_dir} holds {os.listdir(out_dir)}')
    check('Debian binary package' in run('file', package), 'not a Debian package')

    fields = {}
    for field in ('Package', 'Version', 'Architecture', 'Section', 'Maintainer', 'Depends', 'Recommends'):
        fields[field] = run('dpkg-deb', '--field', package, field).strip()
    for field, value in {'Package': 'brambulya', 'Version': version, 'Architecture': architecture,
                         'Section': 'games'}.items():
        check(fields[field] == value, f'{field}: {fields[field]!r}, expected {value!r}')
    check(re.fullmatch(r'.+ <[^@<>\s]+@[^@<>\s]+>', fields['Maintainer']), f"maintainer {fields['Maintainer']!r}")
    depends = {re.sub(r'\s*\(.*\)', '', item.strip()) for item in fields['Depends'].split(',')}
    # Found by dpkg-shlibdeps from the program's libraries, and the fonts named by hand.
    for needed in ('libc6', 'libstdc++6', 'libqt6core6', 'libqt6gui6', 'libqt6widgets6',
                   'fonts-liberation', 'fonts-dejavu-core'):
        check(needed in depends, f"Depends lacks {needed}: {fields['Depends']}")
    description = run('dpkg-deb', '--field', package, 'Description').rstrip('\n').split('\n')
    check(len(description) >= 2 and description[0].strip() and all(line.startswith(' ') for line in description[1:]),
          f'description {description}')

    contents = run('dpkg-deb', '--contents', package)
    paths = {line.split()[-1].lstrip('.') for line in contents.splitlines()}
    # A package of the games section keeps its program in /usr/games.
    expected = {'/usr/games/brambulya', f'/usr/share/applications/{app_id}.desktop',
                f'/usr/share/metainfo/{app_id}.metainfo.xml', '/usr/share/doc/brambulya/copyright',
                '/usr/share/doc/brambulya/changelog.gz', '/usr/share/man/man6/brambulya.6.gz'}
    expected |= {f'/usr/share/icons/hicolor/{size}x{size}/apps/{app_id}.png' for size in ICON_SIZES}
    check(expected <= paths, f'missing from the package: {sorted(expected - paths)}')
    files = {path for path in paths if not path.endswith('/')}
    check(files == expected, f'unexpected files in the package: {sorted(files - expected)}')
    check('/usr/bin/' not in paths, 'the package still has /usr/bin')

    with tempfile.TemporaryDirectory() as directory:
        run('dpkg-deb', '--extract', package, directory)
        program = run('file', '--brief', os.path.join(directory, 'usr', 'games', 'brambulya'))
        check(program.startswith('ELF') and 'not stripped' not in program, f'the program is {program}')
        packaged_entry(directory, app_id)
        changelog(os.path.join(directory, 'usr', 'share', 'doc', 'brambulya', 'changelog.gz'), version)
        manual_page(os.path.join(directory, 'usr', 'share', 'man', 'man6', 'brambulya.6.gz'))
    print(f'{package}: {fields}')


def packaged_entry(root, app_id):
    """The desktop entry as the package installs it validates, and its Exec is the program in
    /usr/games, which is on the PATH of a desktop session."""
    path = os.path.join(root, 'usr', 'share', 'applications', f'{app_id}.desktop')
    result = subprocess.run(['desktop-file-validate', path], capture_output=True, text=True, env=TOOL_ENV)
    report = (result.stdout + result.stderr).strip()
    check(result.returncode == 0 and not report, f'desktop-file-validate on the packaged entry:\n{report}')
    parser = configparser.RawConfigParser(delimiters=('=',), comment_prefixes=('#',), strict=True)
    parser.optionxform = str
    with open(path, encoding='utf-8') as file:
        parser.read_file(file)
    program = parser['Desktop Entry']['Exec']
    check(os.access(os.path.join(root, 'usr', 'games', program), os.X_OK), f'Exec={program} is not in /usr/games')


def changelog(path, version):
    """The changelog is the history window's versions, newest first, in Debian's format."""
    with gzip.open(path, 'rt', encoding='utf-8') as file:
        text = file.read()
    with open(path, 'rb') as file:
        header = file.read(10)
    check(header[3] & 0x08 == 0 and header[4:8] == b'\0\0\0\0', 'changelog.gz keeps a file name or time stamp')
    with tempfile.NamedTemporaryFile('w', encoding='utf-8', suffix='changelog') as plain:
        plain.write(text)
        plain.flush()
        parsed = run('dpkg-parsechangelog', '--file', plain.name, '--all', '--format', 'rfc822')
    entries = re.findall(r'^Version: (.*)$', parsed, re.MULTILINE)
    dates = re.findall(r'^Date: (.*)$', parsed, re.MULTILINE)
    check(entries == ['4.3.0', '4.2', '4.1', '4.0', '3.0', '2.5', '1.0'], f'changelog versions {entries}')
    check(entries[0] == version, f'the newest changelog entry is {entries[0]}, the package is {version}')
    days = [re.search(r'\d+ \w+ \d{4}', date).group() for date in dates]
    check(days == ['24 Apr 2002', '15 Apr 2002', '20 Mar 2002', '31 Dec 2001', '01 Dec 2001', '11 Nov 2001',
                   '09 Nov 2001'], f'changelog dates {days}')
    for change in ('Исправлены все ошибки', 'Приколов стало ровно 100', 'Первые наброски'):
        check(f'  * {change}\n' in text, f'the changelog lacks {change!r}')


def manual_page(path):
    """The manual page of section 6 formats without a warning and tells what the game is, how to
    play it, its keys and its files."""
    result = subprocess.run(['man', '--warnings', '-E', 'UTF-8', '-l', '-Tutf8', '-Z', path],
                            capture_output=True, text=True, env=TOOL_ENV)
    check(result.returncode == 0 and not result.stderr.strip(), f'man --warnings:\n{result.stderr}')
    page = run('man', '-l', path, env=dict(TOOL_ENV, MANWIDTH='80', MAN_KEEP_FORMATTING=''))
    page = re.sub('.\b', '', page)
    check(page.startswith('BRAMBULYA(6)'), f'not a page of section 6: {page[:40]!r}')
    sections = re.findall(r'^([A-Z][A-Z ]+)$', page, re.MULTILINE)
    check(sections == ['NAME', 'SYNOPSIS', 'DESCRIPTION', 'HOW TO PLAY', 'KEYS', 'FILES', 'ENVIRONMENT', 'AUTHOR'],
          f'sections {sections}')
    for key in ('F8', 'F4', 'F1', 'Ctrl+H', 'Ctrl+A'):
        check(re.search(rf'^ +{re.escape(key)}\b', page, re.MULTILINE), f'the key {key} is not described')
    check('brambulya - guess a number from 1 to 100' in page, 'NAME does not say what the game is')


def lintian(package):
    check(shutil.which('lintian'), 'lintian is not installed (package lintian)')
    check(os.path.isfile(package), f'{package} is missing')
    result = subprocess.run(['lintian', '--display-info', '--fail-on', 'error,warning', package],
                            capture_output=True, text=True, env=TOOL_ENV)
    report = result.stdout.strip()
    print(report or 'lintian: no tags')
    complaints = [line for line in report.splitlines() if re.match(r'[EW]: ', line)]
    check(not complaints, 'lintian reports:\n' + '\n'.join(complaints))
    check(result.returncode == 0, f'lintian exited with {result.returncode}:\n{result.stderr}')
    return 0


def deb_install(package, app_id):
    if not os.environ.get('CI'):
        print('SKIPPED: installs the package on this machine only in CI (set CI to run it)')
        return SKIPPED
    as_root = []
    if os.geteuid() != 0:
        if subprocess.run(['sudo', '-n', 'true'], capture_output=True).returncode != 0:
            print('SKIPPED: needs root or passwordless sudo')
            return SKIPPED
        as_root = ['sudo', '-n']
    for tool in ('apt-get', 'xvfb-run', 'openbox', 'xwininfo'):
        check(shutil.which(tool), f'{tool} is not installed')
    check(os.path.isfile(package), f'{package} is missing')

    environment = dict(TOOL_ENV, DEBIAN_FRONTEND='noninteractive')
    # Another apt on the machine holds the lock for a while: wait for it rather than fail.
    apt = [*as_root, 'apt-get', '-y', '-q', '-o', 'DPkg::Lock::Timeout=120']
    run(*apt, 'install', '--no-install-recommends', os.path.abspath(package), env=environment)
    try:
        for path in ('/usr/games/brambulya', f'/usr/share/applications/{app_id}.desktop',
                     f'/usr/share/icons/hicolor/48x48/apps/{app_id}.png', '/usr/share/man/man6/brambulya.6.gz'):
            check(os.path.exists(path), f'{path} is not installed')
        report = run('desktop-file-validate', f'/usr/share/applications/{app_id}.desktop').strip()
        check(not report, f'desktop-file-validate on the installed entry:\n{report}')
        print(run('xvfb-run', '--auto-servernum', '--server-args=-screen 0 1024x768x24',
                  sys.executable, os.path.abspath(__file__), 'splash', os.path.dirname(os.path.abspath(package))))
    finally:
        run(*apt, 'purge', 'brambulya', env=environment)
    check(not os.path.exists('/usr/games/brambulya'), 'the package was not removed')
    return 0


def splash(screenshot_dir):
    """Under the display xvfb-run made: starts the installed program and waits for its splash."""
    window_manager = subprocess.Popen(['openbox'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        time.sleep(1)
        program = subprocess.Popen(['/usr/games/brambulya'], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        # The splash window: borderless, 6090 x 2070 twips, that is 406 x 138 pixels.
        pattern = re.compile(r'\("brambulya" "[^"]*"\)\s+406x138\+')
        tree = ''
        for _ in range(60):
            tree = run('xwininfo', '-root', '-tree')
            if pattern.search(tree) or program.poll() is not None:
                break
            time.sleep(0.5)
        if shutil.which('import'):
            subprocess.run(['import', '-window', 'root', os.path.join(screenshot_dir, 'installed-splash.png')])
        if program.poll() is not None:
            raise Failure(f'the program ended with {program.returncode}:\n{program.stdout.read().decode()}')
        found = [line.strip() for line in tree.splitlines() if pattern.search(line)]
        check(found, f'no splash window of 406 x 138 pixels:\n{tree}')
        return f'splash window: {found[0]}'
    finally:
        if program and program.poll() is None:
            program.terminate()
            program.wait(10)
        window_manager.terminate()
        window_manager.wait(10)


def main(arguments):
    commands = {
        'install': (install, 3),
        'desktop': (desktop, 2),
        'metainfo': (metainfo, 3),
        'windres': (windres, 2),
        'deb': (deb, 4),
        'lintian': (lintian, 1),
        'deb-install': (deb_install, 2),
        'splash': (splash, 1),
    }
    if not arguments or arguments[0] not in commands or len(arguments) - 1 != commands[arguments[0]][1]:
        print(__doc__, file=sys.stderr)
        return 2
    function, _ = commands[arguments[0]]
    try:
        result = function(*arguments[1:])
    except Failure as failure:
        print(f'FAILED: {failure}', file=sys.stderr)
        return 1
    if isinstance(result, str):
        print(result)
        return 0
    return result or 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
