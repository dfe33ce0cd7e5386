#pragma once

#include <map>
#include <string>

namespace ke
{

class Files;

// Small named values that outlive the process, kept in one file of the writable folder.
class UserDefaults
{
public:
    explicit UserDefaults(const Files& files, std::string fileName = "UserDefault.txt");

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool flush() const;

private:
    void load();
    const Files& files_;
    std::string fileName_;
    std::map<std::string, std::string> values_;
};

} // namespace ke
